#include "apps/tesout/desktop_band.h"

#include "platform/ui/backend.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"

namespace desktop {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

constexpr ControlTemplate kBandControls[] = {
    {kOpenId, ControlKind::PushButton, "&Open...", 2, 2, 36, 14},
    {kRecentId, ControlKind::ComboBox, "", 40, 3, 80, 80, resources::kDropDownList},
    {kDeviceId, ControlKind::ComboBox, "", 122, 3, 110, 80, resources::kDropDownList},
    {kSetupId, ControlKind::PushButton, "&Setup...", 234, 2, 34, 14},
    {kPlotOptionsId, ControlKind::PushButton, "&Plot options...", 270, 2, 52, 14},
    {kCutId, ControlKind::DefPushButton, "&Cut", 324, 2, 28, 14},
    {kStopId, ControlKind::PushButton, "S&top", 354, 2, 28, 14, resources::kDisabled},
    {kJogId, ControlKind::PushButton, "&Jog...", 384, 2, 28, 14},
    {kNcManagerId, ControlKind::PushButton, "&NC manager", 414, 2, 44, 14},
    {kToolsId, ControlKind::PushButton, "T&ools...", 460, 2, 32, 14},
    {kDialogsId, ControlKind::ComboBox, "", 494, 3, 104, 120, resources::kDropDownList},
    {kTravelId, ControlKind::AutoCheckBox, "T&ravel", 2, 20, 36, 10},
    {kFitId, ControlKind::PushButton, "&Fit", 40, 18, 24, 13},
    {kZoomInId, ControlKind::PushButton, "Zoom &+", 66, 18, 30, 13},
    {kZoomOutId, ControlKind::PushButton, "Zoom &-", 98, 18, 30, 13},
    {kProgressId, ControlKind::ProgressBar, "", 132, 19, 100, 10},
    {kProgressTextId, ControlKind::Static, "", 236, 20, 130, 9},
    {kDeviceInfoId, ControlKind::Static, "", 370, 20, 228, 9},
};

constexpr resources::DialogTemplate kBand{kBandTemplate, "", 0, 0, 600, 33, kBandControls, resources::kChild};
const resources::DialogRegistrar kBandRegistrar(kBand);

}  // namespace

int BandHeight(HWND) {
  int width = 0, height = 0;
  ui::CurrentBackend().DialogBaseUnits(kBand.font, kBand.font_size, &width, &height);
  return (kBand.cy * height + 7) / 8;
}

HINSTANCE BandInstance() { return resources::InstanceOf(&kBand); }

}  // namespace desktop
