#include "generic/device_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>

#include "tesout/driver.h"
#include "generic/device_setting_table.h"
#include "generic/generic_config.h"
#include "generic/interrogation_entry.h"
#include "base/setting_numbers.h"
#include "generic/template_check.h"
#include "platform/ui/terminal_text.h"

namespace {

// Includes the terminator, so at most 1039 characters of a value are decoded.
constexpr std::size_t kTemplateBytes = 1040;     // the most a template key delivers

// Messages with the line they are about (0: the file as a whole), put in
// line order at the end.
struct Messages {
  std::vector<std::pair<int, std::string>> items;
  DeviceCheckReport* report;
  void Add(int line, const std::string& text) { items.emplace_back(line == 0 ? 1 << 30 : line, text); }
};

// One key line of the ini.
struct KeyLine {
  int line;
  std::string section;
  std::string key;
  std::string value;  // as the host reads it: blanks and one pair of quotes removed
};

// A carriage return is removed only at the end, where a file with CRLF line ends leaves one on
// each line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Blanks outside the quotes go, blanks inside them stay; a single unpaired quote is kept as part
// of the value.
std::string Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}


// The key lines of the sections the host reads: the first section of a name
// and the first key of a name in it win; later ones are reported.
class IniScan {
 public:
  // Scans the whole text during construction. The path is kept by reference and must outlive the
  // scan. A last line without a line feed is still read; after a final line feed one empty line
  // follows, which Line ignores.
  IniScan(const std::string& path, const std::string& text, Messages* messages)
      : path_(path), messages_(messages) {
    std::size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      Line(++number, std::string_view(text).substr(start, end - start));
      if (end == text.size()) break;
      start = end + 1;
    }
  }
  const std::vector<KeyLine>& keys() const { return keys_; }

 private:
  void Line(int number, std::string_view raw) {
    std::string_view t = Trim(raw);
    // A semicolon starts a comment only at the beginning of a line; later in the line it stays
    // part of the value.
    if (t.empty() || t.front() == ';') return;
    if (t.front() == '[') {
      std::size_t close = t.find(']');
      // A header without its closing bracket is ignored, so the keys below it still belong to the
      // section before it.
      if (close == std::string_view::npos) return;
      section_ = std::string(Trim(t.substr(1, close - 1)));
      // Stays set until the next header, so the keys of a repeated section are skipped without a
      // warning for each.
      repeated_ = !sections_.insert(Lower(section_)).second;
      if (repeated_) Warn(number, "section [" + ui::EscapeForTerminal(section_) + "] repeated: the host reads only its first one");
      return;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return;
    std::string key(Trim(t.substr(0, eq)));
    if (key.empty() || repeated_ || section_.empty()) return;
    // The line feed cannot occur in either name, since the text was split there. It keeps section
    // "ab" with key "c" apart from section "a" with key "bc".
    if (!seen_.insert(Lower(section_) + "\n" + Lower(key)).second) {
      Warn(number, "[" + ui::EscapeForTerminal(section_) + "] " + ui::EscapeForTerminal(key) + " repeated: the host reads only the first one");
      return;
    }
    keys_.push_back({number, section_, key, Unquote(t.substr(eq + 1))});
  }
  void Warn(int number, const std::string& text) {
    messages_->Add(number, path_ + ":" + std::to_string(number) + ": warning: " + text);
    ++messages_->report->warnings;
  }

  const std::string& path_;
  Messages* messages_;
  std::string section_;
  bool repeated_ = false;
  std::set<std::string> sections_;
  std::set<std::string> seen_;
  std::vector<KeyLine> keys_;
};

// Edit distance of two names without regard to case, to name the key a typo
// probably meant.
std::size_t Distance(const std::string& a, const std::string& b) {
  // One row of the edit distance table is enough: before its update row[j] still holds the value
  // for the shorter prefix of a, and diagonal saves the one to its left before that was
  // overwritten. "Divsor" against "Divisor" gives 1; two swapped letters cost 2.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

bool IsToolSection(const std::string& s) {
  return s.size() == 5 && strncasecmp(s.c_str(), "Tool", 4) == 0 && s[4] >= '1' && s[4] <= '4';
}

// The known key of the section nearest to `key` (at most two edits), or "".
std::string NearestKey(const KeyLine& k) {
  std::vector<std::string> names;
  int count = 0;
  const DeviceSettingDef* defs = DeviceSettingDefs(&count);
  for (int i = 0; i < count; ++i) {
    bool sectionMatches = strcasecmp(defs[i].section, k.section.c_str()) == 0 ||
                          (std::strcmp(defs[i].section, "Tool") == 0 && IsToolSection(k.section));
    // Keys containing '#' are patterns rather than literal names, so they are not suggested.
    if (sectionMatches && std::strchr(defs[i].key, '#') == nullptr) names.push_back(defs[i].key);
  }
  // Template keys are candidates in [Generic] and in the sections Tool1 to Tool4.
  if (strcasecmp(k.section.c_str(), "Generic") == 0 || IsToolSection(k.section)) {
    const TemplateSlot* slots = TemplateSlots();
    for (int i = 0; i < kTemplateCount; ++i) names.push_back(slots[i].key);
  }
  std::string best;
  // Starting at 3 with a strict comparison admits distances 0 to 2 and keeps the first name on a
  // tie.
  std::size_t bestDistance = 3;
  for (const std::string& n : names) {
    std::size_t d = Distance(k.key, n);
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

// The numbers the driver reads from a value, by the key's rule, as a
// comma-separated text; "" when it reads none (or the key is no number).
std::string ReadAs(const DeviceSettingDef& def, const std::string& value) {
  int32_t values[3] = {0, 0, 0};
  int fields = 0;
  if (def.type == SettingType::Integer) {
    if (value.empty()) return "";
    values[0] = LeadingInteger(value.c_str());
    fields = 1;
  } else if (def.type == SettingType::Numbers) {
    int count = def.fields < 3 ? def.fields : 3;
    fields = def.whole ? ReadWholeNumbers(value.c_str(), values, count).fields
                       : ScanSettingNumbers(value.c_str(), values, count);
  }
  std::string text;
  for (int i = 0; i < fields; ++i) text += (i > 0 ? "," : "") + std::to_string(values[i]);
  return text;
}

// N for the key [MoveControl] "VN" (N from 1 to 12), else 0.
int VariableNumber(const KeyLine& k) {
  if (strcasecmp(k.section.c_str(), "MoveControl") != 0 || k.key.size() < 2 || k.key.size() > 3) return 0;
  if (k.key[0] != 'V' && k.key[0] != 'v') return 0;
  int n = 0;
  for (std::size_t i = 1; i < k.key.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(k.key[i]))) return 0;
    n = n * 10 + (k.key[i] - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

const TemplateSlot* SlotOf(const std::string& key) {
  const TemplateSlot* slots = TemplateSlots();
  for (int i = 0; i < kTemplateCount; ++i) {
    if (strcasecmp(slots[i].key, key.c_str()) == 0) return &slots[i];
  }
  return nullptr;
}

class Checker {
 public:
  Checker(const std::string& path, Messages* messages) : path_(path), messages_(messages), report_(messages->report) {}

  void Check(const std::vector<KeyLine>& keys) {
    int divisor = 0;
    bool named = false;
    for (const KeyLine& k : keys) {
      int n = VariableNumber(k);
      if (n != 0 && DefinesVariableCommand(Decoded(k.value).c_str())) variables_ |= 1u << (n - 1);
      if (strcasecmp(k.section.c_str(), "Setup") == 0 && strcasecmp(k.key.c_str(), "Divisor") == 0) {
        divisor = LeadingInteger(k.value.c_str());
      }
      if (strcasecmp(k.section.c_str(), "Setup") == 0 && strcasecmp(k.key.c_str(), "plottername") == 0) named = true;
    }
    for (const KeyLine& k : keys) CheckKey(k, divisor);
    if (!named) {
      messages_->Add(0, path_ + ": error: no [Setup] plottername: the driver does not load");
      ++report_->errors;
    }
  }

 private:
  void Say(const KeyLine& k, const char* kind, const std::string& text) {
    messages_->Add(k.line, path_ + ":" + std::to_string(k.line) + ": " + kind + text);
  }
  void Error(const KeyLine& k, const std::string& text) {
    Say(k, "error: ", Name(k) + ": " + text);
    ++report_->errors;
  }
  void Warning(const KeyLine& k, const std::string& text) {
    Say(k, "warning: ", Name(k) + ": " + text);
    ++report_->warnings;
  }
  static std::string Name(const KeyLine& k) { return "[" + ui::EscapeForTerminal(k.section) + "] " + ui::EscapeForTerminal(k.key); }

  void CheckKey(const KeyLine& k, int divisor) {
    const DeviceSettingDef* def = FindDeviceSetting(k.section.c_str(), k.key.c_str());
    if (def == nullptr) {
      std::string nearest = NearestKey(k);
      Warning(k, "unknown key, not read by the driver" + (nearest.empty() ? "" : " (did you mean " + nearest + "?)"));
      return;
    }
    ++report_->keys;
    // What the driver takes from the text, where that is not the text itself.
    std::string read = ReadAs(*def, k.value);
    std::string taken = read.empty() || read == k.value ? "" : ", read as \"" + read + "\"";
    Say(k, "", Name(k) + " = \"" + ui::EscapeForTerminal(k.value) + "\"" +
                   (def->unit[0] ? std::string(" (") + def->unit + ")" : "") + taken);
    std::string range = CheckSettingValue(*def, k.value.c_str());
    if (!range.empty()) Error(k, "\"" + ui::EscapeForTerminal(k.value) + "\": " + range);
    if (strcasecmp(k.section.c_str(), "Interrogation") == 0) {
      if (def->type == SettingType::Template) CheckInterrogationEntry(k);
    } else if (def->type == SettingType::Template) {
      CheckTemplateValue(k, divisor);
    }
    if (std::strcmp(def->key, "V#") == 0) CheckVariable(k);
  }

  // Backslash works in place, so the value is first copied into a writable buffer. The cut to the
  // buffer size comes before decoding, and therefore counts escapes at their written length.
  static std::string Decoded(const std::string& value) {
    char text[kTemplateBytes] = "";
    std::size_t n = value.size() < sizeof text - 1 ? value.size() : sizeof text - 1;
    std::memcpy(text, value.data(), n);
    text[n] = '\0';
    Backslash(text);
    return text;
  }

  void CheckTemplateValue(const KeyLine& k, int divisor) {
    std::string text = Decoded(k.value);
    const TemplateSlot* slot = SlotOf(k.key);
    if (slot != nullptr && text.size() > slot->capacity - 1) {
      Warning(k, "longer than its " + std::to_string(slot->capacity - 1) + " characters: the rest is not read");
      text.resize(slot->capacity - 1);
    }
    Report(k, CheckTemplate(k.key.c_str(), text.c_str(), divisor, variables_));
  }

  // As interrogation reads it: at most kEntryBytes - 1 characters, escapes decoded.
  void CheckInterrogationEntry(const KeyLine& k) {
    std::string text = k.value;
    if (text.size() > interrogation::kEntryBytes - 1) {
      Warning(k, "longer than its " + std::to_string(interrogation::kEntryBytes - 1) +
                     " characters: the rest is not read");
      text.resize(interrogation::kEntryBytes - 1);
    }
    std::size_t offset = 0;
    std::string fault = interrogation::EntryFault(k.key.c_str(), interrogation::ParseEntry(Decoded(text).c_str()), &offset);
    if (fault.empty()) return;
    if (fault.rfind("the response format", 0) == 0) fault += " at character " + std::to_string(offset + 1) + " of the format";
    Error(k, "interrogation refuses it: " + fault);
  }

  void CheckVariable(const KeyLine& k) { Report(k, CheckVariableDefinition(Decoded(k.value).c_str())); }

  void Report(const KeyLine& k, const TemplateFault& f) {
    if (!f.found) return;
    std::string where = " at character " + std::to_string(f.offset + 1);
    if (f.dropsOutput) {
      Error(k, "the checked formatter refuses it: " + f.what + where +
                   (f.saysWhatIsLost ? "" : "; the conversion produces nothing"));
    } else {
      Warning(k, "the checked formatter converts: " + f.what + where);
    }
  }

  const std::string& path_;
  Messages* messages_;
  DeviceCheckReport* report_;
  DefinedVariables variables_ = 0;
};

}  // namespace

DeviceCheckReport CheckDeviceIniText(const std::string& path, const std::string& text) {
  DeviceCheckReport report;
  Messages messages{{}, &report};
  IniScan scan(path, text, &messages);
  Checker(path, &messages).Check(scan.keys());
  // The sort must be stable: several messages can share a line, and their order of creation
  // carries meaning.
  std::stable_sort(messages.items.begin(), messages.items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& m : messages.items) report.lines.push_back(std::move(m.second));
  return report;
}

// Returns the number of errors, or -1 for invalid arguments, in which case keys and warnings are
// left unwritten. The text is taken by length and needs no terminator, but path does. Each message
// pointer belongs to the local report, so the callback must copy what it wants to keep. With a
// null callback only the counts are delivered.
extern "C" int TES_API TesCheckDeviceIni(const char* path, const char* text, int64_t length,
                                         void (*line)(const char* message, void* context), void* context, int* keys,
                                         int* warnings) {
  if (path == nullptr || text == nullptr || length < 0) return -1;
  DeviceCheckReport report = CheckDeviceIniText(path, std::string(text, static_cast<std::size_t>(length)));
  if (line != nullptr) {
    for (const std::string& message : report.lines) line(message.c_str(), context);
  }
  if (keys != nullptr) *keys = report.keys;
  if (warnings != nullptr) *warnings = report.warnings;
  return report.errors;
}
