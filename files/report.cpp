// The analysis report: formulas with results, functions and variables, ended by a form feed.
#include "files/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "files/rawfile.h"
#include "store/messages.h"
#include "store/result_text.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
void appendRepeated(std::string& out, char c, int n) { out.append(static_cast<size_t>(n), c); }

// Makes the texts in `line` printable: whatever their source (a script line, a file), no
// control byte of theirs reaches the printer or the terminal that shows the report. A blank
// one becomes a blank, any other a question mark.
void showControlBytes(char* line) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(line); *p; ++p) {
    if (*p == '\t' || *p == '\v' || *p == '\f' || *p == '\r') *p = ' ';
    else if (*p < 32 || *p == 127) *p = '?';
  }
}

// The formula line as printed: "\n%2d: text", cut into pieces of 80 characters.
void appendFormula(std::string& out, int i) {
  const Formula& f = FormulaTable[i];
  char buffer[16 + MaxLineLen + 1];
  std::snprintf(buffer, sizeof buffer, "\n%2d: %s", i + 1, f.inputText ? f.inputText.get() : "");
  showControlBytes(buffer + 1);
  std::string_view rest(buffer);
  while (rest.size() > 80) {
    out.append(rest.substr(0, 80));
    out.push_back('\n');
    rest.remove_prefix(80);
  }
  out.append(rest);
  long n = static_cast<long>(rest.size());
  char result[MaxLineLen + MaxResultText + 1];
  std::snprintf(result, sizeof result, "%s", f.resultText ? f.resultText.get() : "");
  showControlBytes(result);
  if (75 - n < static_cast<long>(std::strlen(result))) out.push_back('\n');
  out.append(" --> ");
  out.append(result);
}
}  // namespace

void buildReport(std::string& out) {
  out.push_back('\n');
  appendRepeated(out, ' ', 23);
  out.append("Quorvane Plus Analysis Report\n\n");
  out.append("Formulas");
  appendRepeated(out, '-', 72);
  out.push_back('\n');
  for (int i = 0; i <= lastFormula; ++i) appendFormula(out, i);

  out.append("\n\nFunctions");
  appendRepeated(out, '-', 71);
  for (int s = 0; s < MaxFunctions; ++s) {
    const CustomFunction& f = FunctionTable[s];
    if (f.name[0] == '\0') continue;
    char line[16 + MaxLineLen + 1];
    std::snprintf(line, sizeof line, "\n%2d: %s", s + 1, f.definitionText ? f.definitionText.get() : "");
    showControlBytes(line + 1);
    out.append(line);
  }

  out.append("\n\nVariables");
  appendRepeated(out, '-', 71);
  int count = 0;
  for (const Variable& v : VariableTable) {
    if (v.name[0] == '\0') continue;
    if (++count % 2 == 1) out.push_back('\n');
    char line[128];
    formatVariableEntry(line, sizeof line, v);
    showControlBytes(line);
    out.append(line);
  }
  out.push_back('\n');
  appendRepeated(out, '-', 79);
  out.push_back('\f');
}

int printReport(const char* name) {
  std::string text;
  buildReport(text);
  // A plain file (or none yet) is replaced whole, as saves replace theirs: a write that fails
  // part-way (a full disk, a file-size limit) leaves the old report instead of a cut one.
  struct stat st {};
  if (name && (::stat(name, &st) != 0 || S_ISREG(st.st_mode))) {
    int64_t openCost = 0;
    WriteOutcome outcome =
        replaceFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size(), openCost);
    if (outcome == WriteOutcome::Written) return 1;
    reportMessage(Msg::ReportWriteFailed, name);  // F10 has already kept the typed text
    return 0;
  }
  // A printer device or a pipe is written directly. Opened without blocking, so that a pipe nobody reads fails at once instead of hanging
  // the program; a printer device or a plain file is then written as usual.
  int fd = name ? ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666) : -1;
  if (fd >= 0) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  std::FILE* device = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !device) ::close(fd);
  bool ok = device != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), device) == text.size();
  if (device && std::fclose(device) != 0) ok = false;
  if (!ok) {
    reportMessage(Msg::ReportWriteFailed, name);  // F10 has already kept the typed text
    return 0;
  }
  return 1;
}
