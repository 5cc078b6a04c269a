// The kind of a new arc, from the arc templates the device has.
#include "generic/generic_config.h"
#include "host/host.h"
#include "ncmanager/arc_geometry.h"

namespace {

bool Has(TemplateId id) { return LoadedTemplate(id)[0] != '\0'; }

}  // namespace

int ChooseArcKind(double sweep) {
  if (sweep >= 0 && Has(TemplateId::ArcCCW)) return kNcArcCCW;
  if (sweep < 0 && Has(TemplateId::ArcCW)) return kNcArcCW;
  bool arc_abs = host::GetIntDevice("Setup", "ArcAbs", 1) != 0;
  if (Has(TemplateId::AbsArc) && arc_abs) return kNcAbsArc;
  if (Has(TemplateId::RelArc) && !arc_abs) return kNcRelArc;
  return kNcNoArc;
}
