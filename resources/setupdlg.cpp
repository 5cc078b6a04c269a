#include "resources/setupdlg.h"

#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/string_table.h"

namespace resources {
namespace {

// A kGroup flag on the first radio button of a set starts a new group, which keeps the End point
// choice apart from the Origin choice; the flag on Dwell ends the Origin set. The depth label and
// the Send options box have ids of their own, unlike the other captions, so code can address them.
// The port list's height of 80 includes its dropped-down part, so it does not collide with the
// Machine limits box at y 138. Each spin bar starts where its edit ends, at x 116.
constexpr ControlTemplate kSetupControls[] = {
    {IDC_STATIC, ControlKind::Static, "(*v*)Selected driver:", 7, 9, 70, 9, kAlignRight},
    {kSetupSelectedDriver, ControlKind::Edit, "", 80, 7, 90, 12, kReadOnly},
    {IDC_STATIC, ControlKind::Static, "(*v*)Installed drivers", 7, 24, 100, 9},
    {kSetupDeviceList, ControlKind::ListBox, nullptr, 7, 34, 163, 60, kNotify | kGroup},
    {IDC_STATIC, ControlKind::Static, "(*v*)Port location", 7, 99, 80, 9},
    {kSetupPort, ControlKind::ComboBox, nullptr, 7, 109, 80, 80, kDropDownList | kGroup},
    {kSetupSpool, ControlKind::AutoCheckBox, "(*v*)&Spool", 95, 110, 40, 10},
    {kSetupDos, ControlKind::AutoCheckBox, "DOS", 138, 110, 32, 10},
    {kSetupRemoteSpool, ControlKind::AutoCheckBox, "(*v*)Remote spool", 95, 123, 75, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Machine limits", 7, 138, 163, 62},
    {IDC_STATIC, ControlKind::Static, "(*v*)Length:", 13, 152, 40, 9, kAlignRight},
    {kSetupPageLength, ControlKind::Edit, "", 56, 150, 60, 12, kGroup},
    {kSetupLengthSpin, ControlKind::VertScrollBar, nullptr, 116, 150, 10, 12},
    {IDC_STATIC, ControlKind::Static, "(*v*)Width:", 13, 167, 40, 9, kAlignRight},
    {kSetupPageWidth, ControlKind::Edit, "", 56, 165, 60, 12},
    {kSetupWidthSpin, ControlKind::VertScrollBar, nullptr, 116, 165, 10, 12},
    {kSetupDepthLabel, ControlKind::Static, "(*v*)Depth:", 13, 182, 40, 9, kAlignRight},
    {kSetupDepth, ControlKind::Edit, "", 56, 180, 60, 12},
    {kSetupDepthSpin, ControlKind::VertScrollBar, nullptr, 116, 180, 10, 12},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)End point", 178, 5, 84, 40},
    {kSetupEndNextDrawing, ControlKind::RadioButton, "(*v*)Next drawing", 184, 17, 74, 10, kGroup},
    {kSetupEndOrigin, ControlKind::RadioButton, "(*v*)Origin", 184, 30, 74, 10},
    {IDC_STATIC, ControlKind::GroupBox, "(*v*)Origin", 178, 48, 84, 53},
    {kSetupOriginUpperLeft, ControlKind::RadioButton, "(*v*)Upper left", 184, 60, 74, 10, kGroup},
    {kSetupOriginCenter, ControlKind::RadioButton, "(*v*)Center", 184, 73, 74, 10},
    {kSetupOriginLowerLeft, ControlKind::RadioButton, "(*v*)Lower left", 184, 86, 74, 10},
    {kSetupSendOptions, ControlKind::GroupBox, "(*v*)Send options", 178, 104, 84, 96},
    {kSetupSendDwell, ControlKind::AutoCheckBox, "(*v*)Dwell", 184, 116, 74, 10, kGroup},
    {kSetupSendPlunge, ControlKind::AutoCheckBox, "(*v*)Plunge rate", 184, 129, 74, 10},
    {kSetupSendFeed, ControlKind::AutoCheckBox, "(*v*)Feed rate", 184, 142, 74, 10},
    {kSetupSendSpindle, ControlKind::AutoCheckBox, "(*v*)Spindle speed", 184, 155, 74, 10},
    {kSetupSendTurret, ControlKind::AutoCheckBox, "(*v*)Turret number", 184, 168, 74, 10},
    {kSetupSendThickness, ControlKind::AutoCheckBox, "(*v*)Material thickness", 184, 181, 74, 10},
    {kSetupGetPageSize, ControlKind::PushButton, "(*v*)Get &Page Size", 268, 7, 65, 14, kGroup},
    {kSetupSetPath, ControlKind::PushButton, "(*v*)Set &Path", 268, 24, 65, 14},
    {kSetupPlotterId, ControlKind::PushButton, "(*v*)Plotter &ID", 268, 41, 65, 14},
    {kSetupNotes, ControlKind::PushButton, "(*v*)&Notes", 268, 58, 65, 14},
    {kSetupMoveControl, ControlKind::PushButton, "(*v*)&Move Control", 268, 75, 65, 14},
    {kSetupEdit, ControlKind::PushButton, "(*v*)&Edit", 268, 92, 65, 14},
    {IDOK, ControlKind::DefPushButton, "(*v*)OK", 222, 208, 53, 14, kGroup},
    {IDCANCEL, ControlKind::PushButton, "(*v*)Cancel", 280, 208, 53, 14},
};
// The size leaves a margin of 7 after the buttons: 280 + 53 + 7 gives 340, and 208 + 14 + 7 gives
// 229.
constexpr DialogTemplate kSetupDialog{kSetupTemplate, "(*v*)Plotter Setup", 0, 0, 340, 229, kSetupControls};
const DialogRegistrar kSetupRegistrar(kSetupDialog);

// The order is the port index order, so index 6 is string 7, File. A port added here also needs
// kPortNames raised, and one inserted in the middle would change the meaning of the indexes after
// it.
constexpr StringEntry kPortNameStrings[] = {
    {1, "COM1"}, {2, "COM2"}, {3, "COM3"}, {4, "COM4"}, {5, "LPT1"}, {6, "LPT2"}, {7, "File"}, {8, "Windows Drv"},
};
const StringTableRegistrar kPortNameRegistrar(kPortNameStrings);

}  // namespace
}  // namespace resources
