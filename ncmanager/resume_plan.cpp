#include "ncmanager/resume_plan.h"

#include <cstring>

#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "ncmanager/device_lines.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/record_check.h"
#include "ncmanager/store_operations.h"

namespace {

// One device line of the records before the resumed one.
struct DeviceLine {
  std::vector<std::string> texts;  // the sent texts of its records
  bool moves = false;              // it holds a move, a cut or a Z command
  bool z_move = false;             // it holds a Z command
  double z = 0;                    // where its last Z command took Z
  bool pen = false;                // a pen-up or pen-down command
};

std::string WithoutLineEnd(std::string text) {
  const GenericConfig* g = Generic();
  std::size_t n = g == nullptr ? 0 : strnlen(g->Term, sizeof g->Term);
  if (n != 0 && text.size() >= n && text.compare(text.size() - n, n, g->Term, n) == 0) text.resize(text.size() - n);
  return text;
}

std::string WithLineEnd(const std::string& text) {
  const GenericConfig* g = Generic();
  std::string term = g == nullptr ? "" : std::string(g->Term, strnlen(g->Term, sizeof g->Term));
  return WithoutLineEnd(text) + term;
}

std::string PenCommand(TemplateId id, int value) { return VariableCommandText(LoadedTemplate(id), value); }

bool IsPenCommand(const std::string& text) {
  std::string bare = WithoutLineEnd(text);
  std::string up = PenCommand(TemplateId::PenUp, State().pen_up_value);
  std::string down = PenCommand(TemplateId::PenDn, State().pen_dn_value);
  return !bare.empty() && (bare == up || bare == down);
}

// The records before `first` as device lines.
bool ReadLines(std::size_t first, std::vector<DeviceLine>* lines) {
  NcManager* m = OpenManager();
  if (m == nullptr) return false;
  DeviceLine line;
  bool ok = m->store.ForEach(0, first, [&](std::size_t, const NcCommandRecord& r) {
    std::string text = SentText(r);
    line.texts.push_back(text);
    line.moves = line.moves || IsGeometric(r.Kind) || IsZMove(r);
    if (IsZMove(r)) {
      line.z_move = true;
      line.z = r.EndZ;
    }
    if (EndsDeviceLine(r)) {
      line.pen = !line.moves && line.texts.size() == 1 && IsPenCommand(text);
      lines->push_back(line);
      line = DeviceLine{};
    }
    return true;
  });
  if (!line.texts.empty()) lines->push_back(line);
  return ok;
}

// Above the material: Z in the direction of a lift.
bool AboveSurface(double z) { return Settings().downNeg != 0 ? z > 0 : z < 0; }

// The translated text of a pen-up move or a 3-D line from `from` to `to`.
std::string Motion(int32_t kind, const NcPoint& from, const NcPoint& to) {
  NcCommandRecord r{};
  r.Kind = kind;
  r.PenState = kind == kNcLine3d ? 2 : 0;
  r.StartX = from.x;
  r.StartY = from.y;
  r.StartZ = from.z;
  r.EndX = to.x;
  r.EndY = to.y;
  r.EndZ = to.z;
  DEV_TranslateCommand(&r);  // puts in the template
  DEV_TranslateCommand(&r);  // fills in its values
  return WithLineEnd(std::string(r.Text, strnlen(r.Text, kNcTextSize)));
}

std::string LineName(std::size_t i) { return "line " + std::to_string(i); }

}  // namespace

bool PlanResume(std::size_t start, ResumePlan* plan, std::string* error) {
  *plan = ResumePlan{};
  NcCommandRecord at{}, before{};
  if (!ReadCommand(start, &at)) {
    *error = "there is no " + LineName(start);
    return false;
  }
  plan->first = DeviceLineStart(start);
  if (plan->first == 0) return true;
  if (plan->first != start) ReadCommand(plan->first, &at);
  std::vector<DeviceLine> lines;
  if (!ReadLines(plan->first, &lines) || !ReadCommand(plan->first - 1, &before)) {
    *error = "the recording cannot be read";
    return false;
  }
  if (Settings().xyMoveAbs == 0) {
    *error = "the device moves by relative steps: output cannot resume at a line; send the whole job";
    return false;
  }
  const DeviceLine* lift = nullptr;
  const DeviceLine* last_z = nullptr;
  for (const DeviceLine& line : lines) {
    if (!line.z_move) continue;
    if (lift == nullptr && AboveSurface(line.z)) lift = &line;
    last_z = &line;
  }
  const double depth = before.EndZ;  // Z in force after the record before
  if (last_z != nullptr && Settings().zMoveAbs == 0) {
    *error = "the device moves Z by relative steps: output cannot resume at a line; send the whole job";
    return false;
  }
  if (lift == nullptr && (last_z != nullptr || depth != 0)) {
    *error = "the job has no lift to a safe height before " + LineName(plan->first) + ": send the whole job";
    return false;
  }

  std::vector<std::string>& out = plan->preamble;
  bool moved = false;
  for (const DeviceLine& line : lines) moved = moved || line.moves;
  if (!moved) {  // within the program's start: the commands before the line are all it needs
    for (const DeviceLine& line : lines) out.insert(out.end(), line.texts.begin(), line.texts.end());
    return true;
  }
  NcPoint target = PositionBefore(plan->first);
  if (IsGeometric(at.Kind)) target = NcPoint{at.StartX, at.StartY, at.StartZ};
  bool lifted = false;
  for (const DeviceLine& line : lines) {
    if (line.moves && !lifted && lift != nullptr) {
      out.insert(out.end(), lift->texts.begin(), lift->texts.end());
      lifted = true;
    }
    if (!line.moves && !line.pen) out.insert(out.end(), line.texts.begin(), line.texts.end());
  }
  std::string up = PenCommand(TemplateId::PenUp, State().pen_up_value);
  if (!up.empty()) out.push_back(WithLineEnd(up));
  double safe = lift != nullptr ? lift->z : 0;
  out.push_back(Motion(kNcLine, NcPoint{0, 0, safe}, NcPoint{target.x, target.y, safe}));
  if (lift != nullptr && depth != safe) {
    if (last_z != nullptr && last_z->z == depth) {
      out.insert(out.end(), last_z->texts.begin(), last_z->texts.end());
    } else if (LoadedTemplate(TemplateId::Move3d)[0] != '\0') {
      out.push_back(Motion(kNcLine3d, NcPoint{target.x, target.y, safe}, NcPoint{target.x, target.y, depth}));
    } else {
      *error = "no command of the device plunges to the depth in force at " + LineName(plan->first);
      return false;
    }
  }
  std::string down = PenCommand(TemplateId::PenDn, State().pen_dn_value);
  if (!down.empty() && IsGeometric(at.Kind) && at.PenState == 1) out.push_back(WithLineEnd(down));
  return true;
}
