// qvn-batch: the worksheet engine without a terminal, one input line per turn.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/report.h"
#include "graph/key_codes.h"
#include "graph/picture_files.h"
#include "graph/plot.h"
#include "graph/setup_questions.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// Every message becomes one line on standard error; prompts are answered with "y".
int batchSink(int number, int formulaNumber, const char* text) {
  std::fprintf(stderr, "[%03d:%02d] %s\n", number, formulaNumber, text);
  return 'y';
}

void printUsage(std::FILE* to) {
  std::fputs(
      "Usage: qvn-batch [FILE]\n"
      "Runs the lines of FILE (or of standard input) through the qvn worksheet engine,\n"
      "one line per turn, as if each was typed and ended with Enter. Messages go to\n"
      "standard error as \"[nnn:mm] text\"; at the end the analysis report of the\n"
      "worksheet goes to standard output. The files the script's commands name (get,\n"
      "save, getset, saveset) and the qvn.dat and qvn.set that quit writes are in the\n"
      "working folder.\n"
      "  --help     show this text\n"
      "  --version  show the version\n",
      to);
}

// Reads one line of at most `max` characters; the rest of a longer line is skipped.
bool readLine(std::FILE* in, std::string& line, size_t max) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  if (line.size() > max) line.resize(max);
  return true;
}

// The script being run; the graph command reads its answers from the lines that follow it.
std::FILE* input = nullptr;

// The graph questions answered by the next lines of the script, one line per question; a
// key answer is the first character of its line (an empty line stands for Enter). After the
// end of the script every answer is empty. A refused answer ends the command.
class ScriptAnswers : public DialogAnswers {
 public:
  void answerLine(int, const char*, char* out) override {
    std::string line;
    if (!input || !readLine(input, line, AnswerSize - 1)) line.clear();
    std::snprintf(out, AnswerSize, "%s", line.c_str());
  }
  int answerKey(int, int, const char*) override {
    std::string line;
    if (!input || !readLine(input, line, MaxLineLen) || line.empty()) return KeyEnter;
    return static_cast<unsigned char>(line[0]);
  }
  bool askAgain() override { return false; }
};

// The graph command without a screen: the questions from the script, then the three files.
void runScriptGraph() {
  ScriptAnswers io;
  GraphAnswers a;
  if (!askGraphQuestions(io, a)) return;
  plotGraphToFiles(a.autoY, a.square, a.colour, a.grid, a.good);
  reportPictureFiles();
}

}  // namespace

int main(int argc, char** argv) {
  const char* fileName = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      printUsage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("qvn-batch %4.2f\n", ProgramVersion);
      return 0;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "qvn-batch: unknown option '%s'\n", argv[i]);
      printUsage(stderr);
      return 1;
    }
    if (fileName) {
      std::fprintf(stderr, "qvn-batch: only one script may be given\n");
      return 1;
    }
    fileName = argv[i];
  }
  std::FILE* in = stdin;
  if (fileName && std::strcmp(fileName, "-") != 0) {
    in = std::fopen(fileName, "r");
    if (!in) {
      std::fprintf(stderr, "qvn-batch: cannot read '%s': %s\n", fileName, std::strerror(errno));
      return 1;
    }
  }
  setMessageSink(batchSink);
  input = in;
  ShellHooks hooks;
  hooks.runGraph = runScriptGraph;
  setShellHooks(hooks);
  clearAll();
  std::string line;
  while (!programEnding && readLine(in, line, MaxLineLen)) runBatchTurn(line.c_str());
  if (in != stdin) std::fclose(in);
  std::string report;
  buildReport(report);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
