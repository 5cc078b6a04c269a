#include "generic/template_check.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "generic/format_command.h"
#include "generic/read_generic_variables.h"
#include "base/safe_format.h"
#include "generic/send_command.h"
#include "generic/template_scale.h"
#include "generic/variable_table.h"

namespace {

// How the driver expands a template.
enum class Expansion : unsigned char {
  AsStored,     // sent as it stands
  Command,      // FormatCommand: the scaling rule, then `count` doubles, then "%N" references
  CommandText,  // FormatCommand with one text (the job start's path)
  Direct,       // the checked formatter with `count` values of `kind`, nothing else
  Variable,     // SendVariableCommand: one value, an integer or a double by the form
  AnyPause,     // the [Generic] Pause template: the one value of whichever pause kind
};

struct TemplateUse {
  const char* key;
  Expansion how;
  int count;
  FormatArgKind kind;
  std::size_t limit = kExpansionLimit;  // most characters of its expansion the driver sends
};

constexpr FormatArgKind kD = FormatArgKind::Double;
constexpr FormatArgKind kI = FormatArgKind::Int;
constexpr FormatArgKind kT = FormatArgKind::Text;
constexpr std::size_t kPause = kPauseCommandBytes - 1;

// Every template key the driver expands, with the values it passes.
constexpr TemplateUse kUses[] = {
    {"PenUp", Expansion::Variable, 1, kI},      {"PenDn", Expansion::Variable, 1, kI},
    {"MoveUp", Expansion::Command, 2, kD},      {"MoveDn", Expansion::Command, 2, kD},
    {"Feed", Expansion::Command, 1, kD},        {"Tile", Expansion::Command, 1, kD},
    {"SetPen", Expansion::Direct, 1, kI, kSetPenCommandBytes - 1},       {"MoveZ", Expansion::Command, 2, kD},
    {"MoveZup", Expansion::Command, 2, kD},     {"Pause", Expansion::AnyPause, 1, kI, kPause},
    {"AbsArc", Expansion::Command, 5, kD},      {"RelArc", Expansion::Command, 5, kD},
    {"ArcCW", Expansion::Command, 4, kD},       {"ArcCCW", Expansion::Command, 4, kD},
    {"EndJob", Expansion::Command, 1, kD},      {"StartJob", Expansion::CommandText, 1, kT},
    {"PreLine", Expansion::Direct, 1, kI, kLabelLimit},      {"SetWindow", Expansion::Command, 3, kD},
    {"MoveToTile", Expansion::Command, 2, kD},  {"Home", Expansion::Command, 3, kD},
    {"Move3d", Expansion::Command, 4, kD},      {"ToolEnd", Expansion::Command, 1, kD},
    {"PausePage", Expansion::Direct, 1, kI, kPause},    {"PauseCopy", Expansion::Direct, 1, kI, kPause},
    {"PausePen", Expansion::Direct, 1, kI, kPause},     {"PauseBuffer", Expansion::Direct, 1, kI, kPause},
    {"PauseDepth", Expansion::Direct, 1, kD, kPause},   {"PauseTool", Expansion::Direct, 1, kT, kPause},
    {"PauseMaterial", Expansion::Direct, 1, kT, kPause}, {"PauseTile", Expansion::Direct, 0, kI, kPause},
};

const TemplateUse* FindUse(const char* key) {
  if (key == nullptr) return nullptr;
  for (const TemplateUse& u : kUses) {
    if (strcasecmp(u.key, key) == 0) return &u;
  }
  return nullptr;
}

bool IsConversionCharacter(char c) { return c != '\0' && std::strchr("diouxXcsfFeEgGaAnp", c) != nullptr; }

// A "%N" variable reference at p ('%' and digits that no conversion
// continues); its length, or 0 when p begins something else.
std::size_t ReferenceLength(const char* p) {
  std::size_t n = 1;
  while (p[n] >= '0' && p[n] <= '9') ++n;
  if (n == 1) return 0;
  char next = p[n];
  if (next != '\0' && (std::strchr(".*hlLqjzt", next) != nullptr || IsConversionCharacter(next))) return 0;
  return n;
}

// The length of the conversion at p (a '%'): flags, width, precision,
// length modifier and the conversion character, as far as they go.
std::size_t ConversionLength(const char* p) {
  std::size_t n = 1;
  while (p[n] != '\0' && std::strchr("-+ #0", p[n]) != nullptr) ++n;
  while (p[n] == '*' || (p[n] >= '0' && p[n] <= '9')) ++n;
  if (p[n] == '.') {
    ++n;
    while (p[n] == '*' || (p[n] >= '0' && p[n] <= '9')) ++n;
  }
  while (p[n] != '\0' && std::strchr("hlLqjzt", p[n]) != nullptr) ++n;
  if (p[n] != '\0') ++n;
  return n;
}

// A "%N" variable reference of a template: the variable's number and where
// the reference begins.
struct Reference {
  long number;
  std::size_t offset;
};

// `text` without its variable references; offsets[i] is where character i
// of the result stood. A reference is a '%' and digits that no conversion
// continues, or, once the `count` values have their conversions, any '%'
// followed by a digit (FormatCommand sends that variable).
std::string WithoutReferences(const char* text, int count, std::vector<std::size_t>* offsets,
                              std::vector<Reference>* references) {
  std::string out;
  int conversions = 0;
  for (std::size_t i = 0; text[i] != '\0';) {
    std::size_t keep = 1;
    if (text[i] == '%' && text[i + 1] == '%') {
      keep = 2;
    } else if (text[i] == '%') {
      std::size_t reference = ReferenceLength(text + i);
      if (reference == 0 && conversions >= count && text[i + 1] >= '1' && text[i + 1] <= '9') {
        reference = 1;
        while (text[i + reference] >= '0' && text[i + reference] <= '9') ++reference;
      }
      if (reference != 0) {
        references->push_back({std::strtol(text + i + 1, nullptr, 10), i});
        i += reference;
        continue;
      }
      keep = ConversionLength(text + i);
      ++conversions;
    }
    for (std::size_t k = 0; k < keep && text[i] != '\0'; ++k, ++i) {
      out += text[i];
      offsets->push_back(i);
    }
  }
  return out;
}

FormatArg SampleValue(FormatArgKind kind) {
  switch (kind) {
    case FormatArgKind::Double: return FormatArg::Double(0.0);
    case FormatArgKind::Text: return FormatArg::Text("");
    default: return FormatArg::Int(0);
  }
}

TemplateFault FaultOf(const FormatFault& f) {
  TemplateFault t;
  if (f.what == nullptr) return t;
  t.found = true;
  t.dropsOutput = f.dropsOutput;
  t.offset = f.offset;
  t.what = f.what;
  return t;
}

TemplateFault Refusal(std::size_t offset, std::string what) {
  TemplateFault t;
  t.found = true;
  t.dropsOutput = true;
  t.offset = offset;
  t.what = std::move(what);
  t.saysWhatIsLost = true;
  return t;
}

// A positional conversion ("%2$lf"): the formatter takes values in order
// only, and the driver would read "%2" as a variable and send "$lf".
TemplateFault FindPositional(const char* text) {
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const char* q = p + 1;
    while (*q >= '0' && *q <= '9') ++q;
    if (q > p + 1 && *q == '$') {
      return Refusal(static_cast<std::size_t>(p - text),
                     "a positional conversion \"" + std::string(p, q + 1) + "\", which the formatter does not take");
    }
  }
  return {};
}

// A template whose expansion (with the sample values) is longer than
// `limit` is cut where it passes it: the fault names the conversion whose
// output crosses the limit.
TemplateFault CheckLength(const std::string& format, const FormatArg* args, std::size_t count, std::size_t limit) {
  FormatStatus whole;
  SafeFormatQuietly(nullptr, 0, format.c_str(), args, count, &whole);
  if (whole.needed <= limit) return {};
  std::size_t offset = 0;
  for (std::size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
    std::size_t end = at + ConversionLength(format.c_str() + at);
    FormatStatus part;
    SafeFormatQuietly(nullptr, 0, format.substr(0, end).c_str(), args, count, &part);
    if (part.needed > limit) {
      offset = at;
      break;
    }
    at = end - 1;
  }
  return Refusal(offset, "its expansion has " + std::to_string(whole.needed) + " characters, more than the " +
                             std::to_string(limit) + " the driver sends: the numbers are cut off");
}

// A "%N" reference to a variable without a command: nothing is sent for it.
TemplateFault CheckReferences(const std::vector<Reference>& references, DefinedVariables variables) {
  for (const Reference& r : references) {
    bool sendable = r.number >= 1 && r.number <= 11;
    if (sendable && (variables & (1u << (r.number - 1))) != 0) continue;
    std::string name = "%" + std::to_string(r.number);
    return Refusal(r.offset, sendable ? name + " names variable V" + std::to_string(r.number) +
                                            ", which the device's [MoveControl] does not define"
                                      : name + " names no variable a template can send (V1 to V11)");
  }
  return {};
}

// The fault to report of those found, in this order: a conversion that
// produces nothing, a refusal of the template as a whole, a converted value.
TemplateFault First(std::initializer_list<TemplateFault> faults) {
  for (const TemplateFault& f : faults) {
    if (f.found && f.dropsOutput) return f;
  }
  for (const TemplateFault& f : faults) {
    if (f.found) return f;
  }
  return {};
}

TemplateFault CheckDirect(const char* text, int count, FormatArgKind kind, std::size_t limit) {
  FormatArg args[1] = {SampleValue(kind)};
  const std::size_t n = count > 0 ? 1 : 0;
  return First({FaultOf(FindFormatFault(text, args, n)), CheckLength(text, args, n, limit)});
}

TemplateFault CheckCommand(const char* text, int count, FormatArgKind kind, int divisor, DefinedVariables variables) {
  char scaled[kExpansionLimit + 1];
  std::size_t n = strnlen(text, kExpansionLimit);
  std::memcpy(scaled, text, n);
  scaled[n] = '\0';
  double factors[kMostTemplateValues];
  ApplyScalingRule(scaled, count, factors, divisor);
  std::vector<std::size_t> offsets;
  std::vector<Reference> references;
  std::string checkable = WithoutReferences(scaled, count, &offsets, &references);
  FormatArg args[kMostTemplateValues];
  for (int k = 0; k < count; ++k) args[k] = SampleValue(kind);
  const std::size_t values = static_cast<std::size_t>(count);
  TemplateFault format = FaultOf(FindFormatFault(checkable.c_str(), args, values));
  TemplateFault length = CheckLength(checkable, args, values, kExpansionLimit);
  for (TemplateFault* f : {&format, &length}) {
    if (f->found && f->offset < offsets.size()) f->offset = offsets[f->offset];
  }
  // With "Divisor" 1 no reference is sent.
  TemplateFault named = divisor != 1 ? CheckReferences(references, variables) : TemplateFault{};
  return First({format, FindPositional(scaled), named, length});
}

// A pause template serves every pause kind: a fault only when no kind's
// value suits it.
TemplateFault CheckAnyPause(const char* text, std::size_t limit) {
  TemplateFault best;
  bool first = true;
  for (int count : {1, 0}) {
    for (FormatArgKind kind : {kI, kD, kT}) {
      TemplateFault f = CheckDirect(text, count, kind, limit);
      if (!f.found) return f;
      if (first || (best.dropsOutput && !f.dropsOutput)) best = f;
      first = false;
    }
  }
  return best;
}

TemplateFault CheckVariableCommand(const char* text) {
  if (std::strchr(text, '%') == nullptr) return {};
  FormatArg arg = VariableCommandValue(text, 0);
  return First({FaultOf(FindFormatFault(text, &arg, 1)), CheckLength(text, &arg, 1, kExpansionLimit)});
}

}  // namespace

bool IsExpandedTemplate(const char* key) { return FindUse(key) != nullptr; }

TemplateFault CheckTemplate(const char* key, const char* text, int divisor, DefinedVariables variables) {
  const TemplateUse* use = FindUse(key);
  if (use == nullptr || text == nullptr || text[0] == '\0') return {};
  switch (use->how) {
    case Expansion::Command:
    case Expansion::CommandText:
      return CheckCommand(text, use->count, use->kind, divisor, variables);
    case Expansion::Direct:
      return CheckDirect(text, use->count, use->kind, use->limit);
    case Expansion::Variable:
      return CheckVariableCommand(text);
    case Expansion::AnyPause:
      return CheckAnyPause(text, use->limit);
    case Expansion::AsStored:
      break;
  }
  return {};
}

TemplateFault CheckVariableDefinition(const char* definition) {
  if (definition == nullptr) return {};
  MoveControlVariable entry{};
  if (ScanVariableDefinition(definition, entry) < 5) return {};
  TemplateFault fault = CheckTemplate("PenUp", entry.command, 0);  // sent as a variable command
  if (fault.found) {
    const char* command = std::strstr(definition, entry.command);
    if (command != nullptr) fault.offset += static_cast<std::size_t>(command - definition);
  }
  return fault;
}

bool DefinesVariableCommand(const char* definition) {
  if (definition == nullptr) return false;
  MoveControlVariable entry{};
  return ScanVariableDefinition(definition, entry) >= 5 && entry.command[0] != '\0';
}
