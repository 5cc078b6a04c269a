#include "apps/tesout/tools_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/terminal_text.h"
#include "tesout/host_services.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "routing/tool_library.h"
#include "tesout/tools.h"

namespace {

// Lengths as the dialogs hold them, cm; angles in degrees.
constexpr double kMinLength = 0.001, kMaxLength = 10.0;
constexpr double kMinAngle = 5.0, kMaxAngle = 160.0;
// In cm like the lengths above, so UserLength shows it as 1000.00 mm.
constexpr double kMaxDepth = 100.0;

struct Request {
  std::string base;
  std::vector<std::string> words;  // the subcommand and its operands
  // Read only by add; the other subcommands accept --turret and ignore it.
  int turret = 0;
};

// The host services as the substitute host installed them.
TesHostServices Host() { return substitute::InstalledTable(); }

// Units is read afresh on each call, and a value other than 301 means inches.
bool Millimetres() { return Host().GetUnits() == 301; }
double CmFromUser(double value) { return Millimetres() ? value * 0.1 : value / 2.54; }
std::string UserLength(double cm) {
  char text[48];
  if (Millimetres()) {
    std::snprintf(text, sizeof text, "%.2f mm", cm * 10.0);
  } else {
    std::snprintf(text, sizeof text, "%.3f in", cm / 2.54);
  }
  return text;
}

// The whole text must be one finite number: "12mm", "inf" and an empty word are refused. *value is
// written only on success, so a caller's default survives a failure.
bool ParseNumber(const std::string& text, double* value) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Text without digits leaves end at its start, so the *end test refuses it too. A number too large
// for long is clamped by strtol and then fails the range test, which also keeps the cast to int
// lossless for the limits used here.
bool ParseWhole(const std::string& text, long minimum, long maximum, int* value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < minimum || v > maximum) return false;
  *value = static_cast<int>(v);
  return true;
}

std::string TypeName(int type) {
  char name[80];
  // A type without a name still gets a readable label, such as "type 42".
  if (TesToolTypeName(type, name, sizeof name) == 0 || name[0] == '\0') return "type " + std::to_string(type);
  return name;
}

void ShowNotices(std::FILE* err) {
  for (const std::string& n : substitute::TakeNotices()) std::fprintf(err, "tesout: %s\n", n.c_str());
}

// "D1 12.70 mm" style fields of the dimensions the type uses.
std::string Dimensions(const ToolData& t) {
  // A default of 0 marks a dimension the type does not use. Starting from ones means all four are
  // printed if the call leaves the array as it is.
  float defaults[4] = {1, 1, 1, 1};
  int angle_type = 0;
  TesToolTypeDefaults(t.Type, defaults, &angle_type);
  std::string text;
  const char* labels[4] = {"D1", "H1", "D2", "H2"};
  const float values[4] = {t.D1, t.H1, t.D2, t.H2};
  for (int i = 0; i < 4; ++i) {
    if (defaults[i] == 0.0f) continue;
    if (!text.empty()) text += "  ";
    // H2 of an angle type is already in degrees, so it must not go through the cm conversion of
    // UserLength.
    if (i == 3 && angle_type != 0) {
      char angle[32];
      std::snprintf(angle, sizeof angle, "A %g deg", static_cast<double>(t.H2));
      text += angle;
    } else {
      text += std::string(labels[i]) + " " + UserLength(values[i]);
    }
  }
  return text;
}

// Tools are numbered from 1, so a CurrentTool of 0, also the default when the key is absent, puts
// the star on no line.
int List(std::FILE* out) {
  int n = TesToolCount();
  int current = Host().GetIntHarlund(kToolsSection, "CurrentTool", 0);
  for (int i = 1; i <= n; ++i) {
    ToolData t;
    char name[kToolNameBytes];
    // An entry that does not read properly is still listed, so the numbers on screen stay the ones
    // show and remove take.
    bool usable = TesReadToolEntry(i, &t, name) > 0;
    std::fprintf(out, "%c%3d  %-14s %s  \"%s\"%s\n", i == current ? '*' : ' ', i, TypeName(t.Type).c_str(),
                 Dimensions(t).c_str(), ui::EscapeForTerminal(name).c_str(), usable ? "" : "  (malformed)");
  }
  if (n == 0) std::fprintf(out, "the tool library is empty\n");
  return 0;
}

// Reads tool N of the request's first operand into def; false with *error.
bool LoadTool(const std::string& word, ToolDef* def, std::string* name, std::string* error) {
  int number = 0;
  // The fixed limit bounds the parse and the count then bounds the number, so 0 and numbers past
  // the last tool get the same message.
  if (!ParseWhole(word, 1, kMaxTools, &number) || number > TesToolCount()) {
    *error = "no tool " + word + " in the library (" + std::to_string(TesToolCount()) + " tools)";
    return false;
  }
  char text[kToolNameBytes];
  // Only the name is wanted here; whether the entry is usable is decided by LoadToolDef below,
  // where a negative result means malformed.
  TesReadToolEntry(number, nullptr, text);
  *name = text;
  if (LoadToolDef(number, def) < 0) {
    *error = "tool " + word + " of the library is malformed";
    return false;
  }
  return true;
}

int Show(const Request& r, std::FILE* out, std::string* error) {
  ToolDef def{};
  std::string name;
  if (!LoadTool(r.words[1], &def, &name, error)) return 1;
  const ToolData& t = def.tool;
  std::fprintf(out, "tool %s: \"%s\"\ntype: %d %s\n", r.words[1].c_str(), ui::EscapeForTerminal(name).c_str(), t.Type,
               TypeName(t.Type).c_str());
  std::fprintf(out, "%s\nturret: %d\nid: %d\ndepth per pass: %s\n", Dimensions(t).c_str(), t.Turret, t.Id,
               UserLength(def.DepthPerPass).c_str());
  return 0;
}

// Checks one dimension of a new tool; false with *error.
bool CheckDimension(const char* label, double value, bool angle, std::string* error) {
  // The value is in cm or degrees by now, and both limits are included. With millimetres, lengths
  // from 0.01 mm to 100.00 mm pass.
  if (angle ? (value >= kMinAngle && value <= kMaxAngle) : (value >= kMinLength && value <= kMaxLength)) return true;
  *error = std::string(label) + " must be " +
           (angle ? "5 to 160 degrees" : "from " + UserLength(kMinLength) + " to " + UserLength(kMaxLength));
  return false;
}

// The words are add, NAME, TYPE, D1, H1, D2, H2, so the dimensions start at index 3. Every operand
// is checked before the library is touched; bad operands give 2, a full or unwritable library 1.
int Add(const Request& r, std::FILE* out, std::string* error) {
  ToolData t{};
  int type = 0;
  if (!ParseWhole(r.words[2], kToolFirstType, kToolLastType, &type)) {
    *error = "TYPE must be 10 to 17";
    return 2;
  }
  t.Type = static_cast<int16_t>(type);
  // ParseArguments limits the turret to 32000, which fits in 16 bits.
  t.Turret = static_cast<int16_t>(r.turret);
  float defaults[4] = {0, 0, 0, 0};
  int angle_type = 0;
  TesToolTypeDefaults(type, defaults, &angle_type);
  float* fields[4] = {&t.D1, &t.H1, &t.D2, &t.H2};
  const char* labels[4] = {"D1", "H1", "D2", "H2"};
  for (int i = 0; i < 4; ++i) {
    double v = 0;
    // Parsed before the unused test below, so even a dimension the type ignores has to be given as
    // a number.
    if (!ParseNumber(r.words[3 + i], &v)) {
      *error = std::string(labels[i]) + " is not a number";
      return 2;
    }
    if (defaults[i] == 0.0f) continue;  // the type does not use it: stays 0
    bool angle = i == 3 && angle_type != 0;
    double stored = angle ? v : CmFromUser(v);
    if (!CheckDimension(labels[i], stored, angle, error)) return 2;
    *fields[i] = static_cast<float>(stored);
  }
  int n = TesToolCount();
  if (n >= kMaxTools) {
    *error = "the tool library is full (" + std::to_string(kMaxTools) + " tools)";
    return 1;
  }
  // The entry goes in before the count. If writing the entry fails, the count is left alone and
  // the library keeps its n tools.
  if (TesWriteToolEntry(n + 1, &t, r.words[1].c_str()) == 0 || Host().WriteIntHarlund(kToolsSection, "Tools", n + 1) == 0) {
    *error = "the tool library cannot be written";
    return 1;
  }
  std::fprintf(out, "added tool %d\n", n + 1);
  return 0;
}

int Remove(const Request& r, std::FILE* out, std::string* error) {
  int n = TesToolCount();
  int number = 0;
  if (!ParseWhole(r.words[1], 1, kMaxTools, &number) || number > n) {
    *error = "no tool " + r.words[1] + " in the library (" + std::to_string(n) + " tools)";
    return 1;
  }
  // Closes the gap by moving each later tool down one place, lowest first so that none is
  // overwritten before it is copied. Removing 2 of 5 copies 3 to 2, 4 to 3 and 5 to 4; T5 is then
  // the leftover key and the count becomes 4.
  for (int i = number; i < n; ++i) {
    ToolData t;
    char name[kToolNameBytes];
    TesReadToolEntry(i + 1, &t, name);
    TesWriteToolEntry(i, &t, name);
  }
  Host().WriteStringHarlund(kToolsSection, ("T" + std::to_string(n)).c_str(), nullptr);
  Host().WriteIntHarlund(kToolsSection, "Tools", n - 1);
  // CurrentTool holds a position, so it has to follow the shift. After removing tool 2, a current
  // tool 4 becomes 3, a current tool 2 becomes 0 and a current tool 1 stays. The value is read
  // once, so at most one of the two saves runs.
  int current = Host().GetIntHarlund(kToolsSection, "CurrentTool", 0);
  if (current == number) TesSaveDefaultTool(0, nullptr);
  if (current > number) TesSaveDefaultTool(current - 1, nullptr);
  std::fprintf(out, "removed tool %d\n", number);
  return 0;
}

bool ParseDepth(const std::string& word, double* cm, std::string* error) {
  double v = 0;
  // A depth of 0 is allowed. The limits are compared in cm, after conversion.
  if (!ParseNumber(word, &v) || CmFromUser(v) < 0 || CmFromUser(v) > kMaxDepth) {
    *error = "DEPTH must be a number from 0 to " + UserLength(kMaxDepth);
    return false;
  }
  *cm = CmFromUser(v);
  return true;
}

int Width(const Request& r, std::FILE* out, std::string* error) {
  double depth = 0;
  // The depth is parsed before the tool is looked up, so a bad DEPTH gives status 2 even when the
  // tool does not exist.
  if (!ParseDepth(r.words[2], &depth, error)) return 2;
  ToolDef def{};
  std::string name;
  if (!LoadTool(r.words[1], &def, &name, error)) return 1;
  float width = GetDiameterFromDepth(static_cast<float>(depth), &def);
  std::fprintf(out, "%s\n", UserLength(width).c_str());
  return 0;
}

int Passes(const Request& r, std::FILE* out, std::string* error) {
  double depth = 0;
  if (!ParseDepth(r.words[2], &depth, error)) return 2;
  ToolDef def{};
  std::string name;
  if (!LoadTool(r.words[1], &def, &name, error)) return 1;
  // GetNumPasses works on def, so the depth must be stored there before the first call.
  def.Depth = static_cast<float>(depth);
  float last = 0;
  // Pass 0 asks for the number of passes and the last one's cut; the loop below asks with 1 to
  // count for the depth each pass reaches.
  int count = GetNumPasses(&def, 0, &last);
  std::fprintf(out, "%d pass%s of %s, the last cutting %s\n", count, count == 1 ? "" : "es",
               UserLength(def.DepthPerPass).c_str(), UserLength(last).c_str());
  // At most 1000 passes are listed, which bounds the output for a tiny depth per pass; the line
  // above still gives the full count.
  for (int pass = 1; pass <= count && pass <= 1000; ++pass) {
    float reached = 0;
    GetNumPasses(&def, pass, &reached);
    std::fprintf(out, "pass %d: %s\n", pass, UserLength(reached).c_str());
  }
  return 0;
}

// The number of operands each subcommand takes after its name.
int Operands(const std::string& command) {
  if (command == "list") return 0;
  if (command == "show" || command == "remove") return 1;
  if (command == "width" || command == "passes") return 2;
  if (command == "add") return 6;
  // RunToolsCommand takes a negative result as an unknown command.
  return -1;
}

int Dispatch(const Request& r, std::FILE* out, std::string* error) {
  const std::string& c = r.words[0];
  if (c == "list") return List(out);
  if (c == "show") return Show(r, out, error);
  if (c == "add") return Add(r, out, error);
  if (c == "remove") return Remove(r, out, error);
  if (c == "width") return Width(r, out, error);
  // Only passes is left here, because RunToolsCommand has already refused unknown names. A new
  // subcommand needs an entry both in Operands and here.
  return Passes(r, out, error);
}

}  // namespace

bool IsTurret(const std::string& text) {
  int turret = 0;
  return ParseWhole(text, 0, 32000, &turret);
}

int RunToolsCommand(const CommandArguments& arguments, const std::string& default_base, std::FILE* out,
                    std::string* error) {
  Request r;
  r.base = arguments.Value("--base", default_base);
  if (arguments.Has("--turret")) ParseWhole(arguments.Value("--turret"), 0, 32000, &r.turret);
  r.words = arguments.operands;
  if (r.words.empty() || Operands(r.words[0]) < 0) {
    *error = r.words.empty() ? "tools needs a command" : "unknown tools command " + r.words[0];
    return 2;
  }
  if (static_cast<int>(r.words.size()) != 1 + Operands(r.words[0])) {
    *error = "tools " + r.words[0] + " takes " + std::to_string(Operands(r.words[0])) + " operands";
    return 2;
  }
  *error = substitute::OpenBaseDirectory(r.base.c_str());
  if (!error->empty()) return 1;
  int status = Dispatch(r, out, error);
  ShowNotices(stderr);
  TesHostClose();
  return status;
}
