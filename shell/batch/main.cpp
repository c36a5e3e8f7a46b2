// qvn-batch: the worksheet engine without a terminal, one input line per turn.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "files/rawfile.h"
#include "files/report.h"
#include "graph/picture_files.h"
#include "graph/plot.h"
#include "graph/setup_questions.h"
#include "shell/batch/ending_signals.h"
#include "shell/batch/json_output.h"
#include "shell/batch/worksheet_script.h"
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
      "Usage: qvn-batch [--json] [FILE]\n"
      "       qvn-batch --script DATAFILE [SETUPFILE]\n"
      "Runs the lines of FILE (or of standard input) through the qvn worksheet engine,\n"
      "one line per turn, as if each was typed and ended with Enter. Messages go to\n"
      "standard error as \"[nnn:mm] text\"; at the end the analysis report of the\n"
      "worksheet goes to standard output. The files the script's commands name (get,\n"
      "save, getset, saveset) and the qvn.dat and qvn.set that quit writes are in the\n"
      "working folder.\n"
      "  --json     the worksheet as one JSON document on standard output, and each\n"
      "             message as one JSON object a line on standard error\n"
      "  --script   print the lines that rebuild the worksheet of DATAFILE (with the\n"
      "             options of SETUPFILE, else the defaults), for a later run\n"
      "  --help     show this text\n"
      "  --version  show the version\n",
      to);
}

// The next byte of `in`, or EOF at its end or on a read error. A read that an ending signal
// cut short ends the run; other signals only make it read again.
int nextByte(std::FILE* in) {
  for (;;) {
    int c = std::getc(in);
    if (c != EOF || !std::ferror(in) || errno != EINTR) return c;
    endIfSignalled();
    std::clearerr(in);
  }
}

// Reads one line into `line` (a buffer of max + 1 bytes), keeping at most `max` characters:
// the rest of a longer line is read and dropped as it comes, so no input can make the line
// take more memory than that. A carriage return before the line end and everything from a
// NUL on are not part of the line. No text typed at the keyboard holds a control byte, so none
// of a script line's is kept either: a tab or another blank one becomes a blank, any other a
// question mark (an unknown symbol to the parser). False at the end of the input.
bool readLine(std::FILE* in, char* line, size_t max) {
  size_t kept = 0, total = 0;
  int c, last = EOF;
  bool any = false;
  while ((c = nextByte(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (kept < max + 1 && total == kept) line[kept++] = static_cast<char>(c);
    ++total;
    last = c;
  }
  if (!any) return false;
  if (last == '\r' && total == kept) --kept;
  if (kept > max) kept = max;
  line[kept] = '\0';
  for (size_t i = 0; i < kept && line[i] != '\0'; ++i) {
    unsigned char byte = static_cast<unsigned char>(line[i]);
    if (byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r') line[i] = ' ';
    else if (byte < 32 || byte == 127) line[i] = '?';
  }
  return true;
}

// The script being run; the graph command reads its answers from the lines that follow it.
std::FILE* input = nullptr;

// The graph questions answered by the next lines of the script, one line per question; a
// key answer is the first character of its line (an empty line stands for Enter). After the
// end of the script every answer is empty. A refused answer ends the command.
class ScriptAnswers : public DialogAnswers {
 public:
  bool answerLine(int, const char*, char* out) override {
    if (!input || !readLine(input, out, AnswerSize - 1)) out[0] = '\0';
    return true;
  }
  bool answerKey(int, int, const char*, int& key) override {
    char line[MaxLineLen + 1];
    key = !input || !readLine(input, line, MaxLineLen) || line[0] == '\0' ? '\r' : static_cast<unsigned char>(line[0]);
    return true;
  }
  bool askAgain() override { return false; }
};

// The graph command without a screen: the questions from the script, then the three files.
void runScriptGraph() {
  ScriptAnswers io;
  GraphAnswers a;
  if (askGraphQuestions(io, a) != DialogEnd::Answered) return;
  plotGraphToFiles(a.autoY, a.square, a.colour, a.grid, a.good);
  reportPictureFiles();
}

// Ends the run with a message instead of an abort when memory runs out.
void outOfMemory() {
  std::fputs("qvn-batch: out of memory\n", stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const char* fileName = nullptr;
  const char* setupName = nullptr;
  bool json = false, script = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
      continue;
    }
    if (std::strcmp(argv[i], "--script") == 0) {
      script = true;
      continue;
    }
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
    if (fileName && (!script || setupName)) {
      std::fprintf(stderr, script ? "qvn-batch: --script takes a data file and at most a setup file\n"
                                  : "qvn-batch: only one script may be given\n");
      return 1;
    }
    (fileName ? setupName : fileName) = argv[i];
  }
  if (script) {
    if (!fileName) {
      std::fprintf(stderr, "qvn-batch: --script needs a data file\n");
      printUsage(stderr);
      return 1;
    }
    std::set_new_handler(outOfMemory);
    setMessageSink(json ? jsonMessageSink : batchSink);
    bool printed = printWorksheetScript(fileName, setupName, stdout);
    return printed && std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::FILE* in = stdin;
  if (fileName && std::strcmp(fileName, "-") != 0) {
    in = std::fopen(fileName, "r");
    int error = in ? 0 : errno;
    // A folder opens like a file but gives no lines; it is refused like a missing script.
    struct stat st;
    if (in && fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fclose(in);
      in = nullptr;
      error = EISDIR;
    }
    if (!in) {
      std::fprintf(stderr, "qvn-batch: cannot read '%s': %s\n", fileName, std::strerror(error));
      return 1;
    }
  }
  std::set_new_handler(outOfMemory);
  ignoreFileSizeSignal();
  installBatchSignals();
  setMessageSink(json ? jsonMessageSink : batchSink);
  input = in;
  ShellHooks hooks;
  hooks.runGraph = runScriptGraph;
  setShellHooks(hooks);
  clearAll();
  char line[MaxLineLen + 1];
  while (!programEnding && readLine(in, line, MaxLineLen)) {
    runBatchTurn(line);
    endIfSignalled();  // after the turn's saves are whole
  }
  endIfSignalled();
  if (in != stdin) std::fclose(in);
  // With SIGPIPE ignored, a reader that went away shows as a failed write here.
  bool written = false;
  if (json) {
    written = writeJsonWorksheet(stdout);
  } else {
    std::string report;
    buildReport(report);
    written = std::fwrite(report.data(), 1, report.size(), stdout) == report.size();
  }
  written = std::fflush(stdout) == 0 && written;
  if (!written) endIfSignalled();  // a write cut short by an ending signal
  if (!written) std::fprintf(stderr, "qvn-batch: cannot write the report: %s\n", std::strerror(errno));
  return written ? 0 : 1;
}
