// qvn-batch's JSON form: the worksheet as one document, each message as one line of its own.
#include "shell/batch/json_output.h"

// The programs are built without exceptions; the library then ends the program on a misuse
// instead of throwing, and nothing here misuses it.
#define JSON_NOEXCEPTION
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "store/state.h"
#include "store/tables.h"

namespace {
using Json = nlohmann::ordered_json;

// A text as JSON holds it. The texts are the bytes as typed or read; a byte sequence that is
// no UTF-8 becomes U+FFFD when written, since a JSON text must be Unicode.
Json textOf(const HeapText& text) { return text ? std::string(text.get()) : std::string(); }

// A number as JSON: the shortest digits that read back to the same bits. JSON has no word for
// an infinity or a not-a-number, so these are the strings the plain report shows for them.
Json numberOf(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return value;
}

// Writes `value` compactly or indented, with the byte sequences that are no UTF-8 replaced.
std::string dumped(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json formulasDocument() {
  Json list = Json::array();
  for (int i = 0; i <= lastFormula && i < MaxFormulas; ++i) {
    const Formula& f = FormulaTable[i];
    Json entry;
    entry["number"] = i + 1;
    entry["input"] = textOf(f.inputText);
    entry["result"] = textOf(f.resultText);
    entry["value"] = f.resultIsNumber ? numberOf(f.resultValue) : Json();
    bool target = f.targetVariable >= 0 && f.targetVariable < MaxVariables;
    entry["target"] = target ? Json(std::string(nameOf(VariableTable[f.targetVariable].name))) : Json();
    list.push_back(std::move(entry));
  }
  return list;
}

Json functionsDocument() {
  Json list = Json::array();
  for (int slot = 0; slot < MaxFunctions; ++slot) {
    const CustomFunction& f = FunctionTable[slot];
    if (f.name[0] == '\0') continue;
    Json entry;
    entry["number"] = slot + 1;
    entry["definition"] = textOf(f.definitionText);
    list.push_back(std::move(entry));
  }
  return list;
}

Json variablesDocument() {
  Json list = Json::array();
  for (const Variable& v : VariableTable) {
    if (v.name[0] == '\0') continue;
    Json entry;
    entry["name"] = std::string(nameOf(v.name));
    entry["value"] = v.known ? numberOf(v.value) : Json();
    list.push_back(std::move(entry));
  }
  return list;
}

// The options under the names of their command words; the number format as the word that set
// it (fix or sci) and its decimals.
Json optionsDocument() {
  const Settings& s = settings;
  Json o;
  o["notation"] = s.decimals < 0 ? "sci" : "fix";
  o["decimals"] = s.decimals < 0 ? -s.decimals : s.decimals;
  o["intgnum"] = s.intgnum;
  o["solvedif"] = numberOf(s.solvedif);
  o["iterations"] = s.iterations;
  o["graphon"] = s.graphon;
  o["graphoff"] = s.graphoff;
  for (const ColourOption& c : ColourOptions) o[c.word] = s.*c.field;
  return o;
}
}  // namespace

int jsonMessageSink(int number, int formulaNumber, const char* text) {
  Json line;
  line["number"] = number;
  line["formula"] = formulaNumber;
  line["text"] = std::string(text ? text : "");
  std::string out = dumped(line, -1);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
  return 'y';
}

bool writeJsonWorksheet(std::FILE* out) {
  Json document;
  document["formulas"] = formulasDocument();
  document["functions"] = functionsDocument();
  document["variables"] = variablesDocument();
  document["options"] = optionsDocument();
  std::string text = dumped(document, 2);
  text.push_back('\n');
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}
