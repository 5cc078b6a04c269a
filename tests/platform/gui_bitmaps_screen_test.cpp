// Pictures on screen through the GUI backend (Qt's offscreen platform): the
// Output Control window's toolbar shows the images of its strip on the
// button face, the TOOLS dialog draws the profile of the chosen tool type,
// and the position picker's buttons show their plain and highlighted
// pictures in the system's colours, framed raised or sunken. Pixel checks of
// a few colours, no pictures kept to compare with.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ncmanager/manager_windows.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/drawing.h"
#include "platform/ui/system_colours.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"
#include "resources/setupdlg.h"
#include "resources/tools.h"
#include "routing/tool_dialog.h"
#include "setup/setup_dialog_state.h"
#include "support/screen.h"
#include "support/test_base.h"
#include "support/test_dialogs.h"

namespace {

// 0x00BBGGRR as a snapshot's 0xRRGGBB.
uint32_t Rgb(uint32_t colour) { return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF); }

// How many pixels of each colour (0xRRGGBB) a picture has.
std::map<uint32_t, int> Census(const ui::WindowImage& image) {
  std::map<uint32_t, int> count;
  for (uint32_t p : image.pixels) ++count[p & 0xFFFFFF];
  return count;
}

// The mean x of the pixels of colour rgb (-1 when there are none).
double MeanX(const ui::WindowImage& image, uint32_t rgb) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if ((image.At(x, y) & 0xFFFFFF) == rgb) sum += x, ++n;
    }
  }
  return n > 0 ? sum / n : -1;
}

class GuiBitmaps : public testdlg::Fixture {
 protected:
  void SetUp() override {
    testdlg::Fixture::SetUp();
    std::string why;
    gui_ = screen::OffscreenGui(&why);
    if (gui_ == nullptr) GTEST_SKIP() << why;
    ui::SetBackend(gui_);
  }
  void TearDown() override {
    ui::SetBackend(nullptr);
    testdlg::Fixture::TearDown();
  }
  // The picture of window as shown now, after its owner-drawn parts are drawn.
  ui::WindowImage Shown(HWND window) {
    ui::UpdateWindow(window);
    ui::WindowImage image;
    EXPECT_TRUE(gui_->Snapshot(window, &image));
    return image;
  }
  ui::Backend* gui_ = nullptr;
};

TEST_F(GuiBitmaps, TheOutputControlToolbarShowsItsImagesOnTheButtonFace) {
  HWND window = ui::CreateDialogParam(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcControlDialog), nullptr,
                                      NcControlProcedure, 0);
  ASSERT_NE(window, nullptr);
  HWND bar = ui::GetDlgItem(window, resources::kNcToolbar);
  ASSERT_NE(bar, nullptr);
  ui::WindowImage image = Shown(bar);
  std::map<uint32_t, int> colours = Census(image);
  const uint32_t face = Rgb(ui::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(colours.count(0x008080), 0u) << "the strip's face stand-in shows";
  EXPECT_GT(colours[face], 9 * 100) << "the images' background is not the button face";
  // The face is the palette's, not the classic scheme's grey (which only
  // the disk's shutter has).
  const uint32_t classic = Rgb(ui::ClassicSysColor(COLOR_BTNFACE));
  if (classic != face) {
    EXPECT_LT(colours[classic], 100);
  }
  // The images' own colours, in the order of their buttons: the black of the
  // first five, the plus in green, the minus in red, then the disk's label.
  const uint32_t black = 0x000000, green = 0x008000, red = 0xC00000;
  for (uint32_t c : {black, green, red, 0xFFFFFFu}) EXPECT_GT(colours[c], 20) << std::hex << c;
  EXPECT_LT(MeanX(image, black), MeanX(image, green));
  EXPECT_LT(MeanX(image, green), MeanX(image, red));
  EXPECT_LT(MeanX(image, red), MeanX(image, 0xFFFFFF));

  // A disabled button shows its image greyed: the plus loses its green.
  ui::SendMessage(bar, TB_ENABLEBUTTON, kNcInsertCommand, MAKELPARAM(0, 0));
  EXPECT_EQ(Census(Shown(bar)).count(green), 0u);
  ui::SendMessage(bar, TB_ENABLEBUTTON, kNcInsertCommand, MAKELPARAM(1, 0));
  EXPECT_GT(Census(Shown(bar))[green], 20);
  ui::DestroyWindow(window);
}

// A check button of a toolbar looks different checked and not.
TEST_F(GuiBitmaps, ACheckedToolbarButtonLooksPressed) {
  HWND dialog = ui::CreateDialogParam(testdlg::Instance(), "TESTSMALL", nullptr, nullptr, 0);
  HWND bar = ui::CreateControl(dialog, resources::ControlKind::Toolbar, 300, "", RECT{0, 0, 120, 38});
  ui::SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(resources::kNcToolbarImageSize, resources::kNcToolbarImageSize));
  TBADDBITMAP strip{resources::LibraryInstance(), resources::kNcToolbarBitmap};
  ASSERT_EQ(ui::SendMessage(bar, TB_ADDBITMAP, resources::kNcToolbarImageCount, reinterpret_cast<LPARAM>(&strip)), 0);
  TBBUTTON button{};
  button.iBitmap = 1;
  button.idCommand = 501;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = TBSTYLE_CHECK;
  ui::SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
  ui::WindowImage up = Shown(bar);
  EXPECT_GT(Census(up)[0x008080], 100);  // a module's strip as it is: its stand-in stays
  ui::SendMessage(bar, TB_CHECKBUTTON, 501, MAKELPARAM(1, 0));
  ui::WindowImage down = Shown(bar);
  EXPECT_NE(up.pixels, down.pixels);
  ui::DestroyWindow(dialog);
}

// The tool library of the TOOLS dialog: an end mill, the current tool.
constexpr const char* kTools =
    "[Preferences]\nUnits=301\n"
    "[Tools]\nTools=1\nCurrentTool=1\n"
    "T1=  0 10 0  0.635 1.27 0 0,End Mill\n";

TEST_F(GuiBitmaps, TheToolsDialogDrawsTheProfileOfTheChosenType) {
  TestBase base("[Setup]\n", kTools);
  base.OpenHost();
  HWND dialog = ui::CreateDialogParam(resources::LibraryInstance(), resources::kToolsTemplate, nullptr, ToolDlg, 0);
  ASSERT_NE(dialog, nullptr);
  HWND picture = ui::GetDlgItem(dialog, resources::kToolPicture);
  const uint32_t outline = Rgb(ui::GetSysColor(COLOR_BTNTEXT)), face = Rgb(ui::GetSysColor(COLOR_BTNFACE));
  // Points of the picture (pixels of the control; the picture sits at 1,1):
  // the end mill's right flank and the V-bit's shank edge and tip.
  struct Point {
    int x, y;
    bool end_mill, v_bit;  // on the outline of each
  } points[] = {
      {45, 50, true, false},  // the end mill's cutting part, right edge
      {21, 50, true, false},  // and left edge
      {39, 20, false, true},  // the V-bit's shank, right edge
      {33, 73, true, true},   // both end at the tip's line
  };
  std::map<int, ui::WindowImage> shown;
  for (int type : {10, 11}) {
    SCOPED_TRACE(type);
    ui::SendDlgItemMessage(dialog, resources::kToolTypeList, CB_SETCURSEL, type - 10, 0);
    ui::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::kToolTypeList, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(ui::GetDlgItem(dialog, resources::kToolTypeList)));
    ui::WindowImage image = Shown(picture);
    ASSERT_GT(image.width, 46);
    ASSERT_GT(image.height, 74);
    for (const Point& p : points) {
      bool on = type == 10 ? p.end_mill : p.v_bit;
      uint32_t pixel = image.At(p.x, p.y) & 0xFFFFFF;
      if (on) {
        EXPECT_EQ(pixel, outline) << p.x << "," << p.y;
      } else {
        EXPECT_NE(pixel, outline) << p.x << "," << p.y;
      }
    }
    EXPECT_GT(Census(image)[face], 100);
    shown[type] = image;
  }
  EXPECT_NE(shown[10].pixels, shown[11].pixels);
  ui::DestroyWindow(dialog);
}

// Nine owner-drawn buttons of the picker, 1191..1199, in keypad order down
// the columns (7 4 1, 8 5 2, 9 6 3), drawn and pressed as the Plotter Setup
// dialog does.
constexpr resources::ControlTemplate kPickerControls[] = {
    {resources::kSetupPicker + 0, resources::ControlKind::OwnerDrawButton, nullptr, 10, 10, 12, 12},
    {resources::kSetupPicker + 1, resources::ControlKind::OwnerDrawButton, nullptr, 10, 23, 12, 12},
    {resources::kSetupPicker + 2, resources::ControlKind::OwnerDrawButton, nullptr, 10, 36, 12, 12},
    {resources::kSetupPicker + 3, resources::ControlKind::OwnerDrawButton, nullptr, 23, 10, 12, 12},
    {resources::kSetupPicker + 4, resources::ControlKind::OwnerDrawButton, nullptr, 23, 23, 12, 12},
    {resources::kSetupPicker + 5, resources::ControlKind::OwnerDrawButton, nullptr, 23, 36, 12, 12},
    {resources::kSetupPicker + 6, resources::ControlKind::OwnerDrawButton, nullptr, 36, 10, 12, 12},
    {resources::kSetupPicker + 7, resources::ControlKind::OwnerDrawButton, nullptr, 36, 23, 12, 12},
    {resources::kSetupPicker + 8, resources::ControlKind::OwnerDrawButton, nullptr, 36, 36, 12, 12},
    {IDC_STATIC, resources::ControlKind::Static, "Material position", 55, 10, 60, 10},
    {IDOK, resources::ControlKind::DefPushButton, "OK", 55, 34, 40, 14},
};
constexpr resources::DialogTemplate kPickerDialog{"TESTPICKER", "Picker", 0, 0, 120, 60, kPickerControls};
const resources::DialogRegistrar kPickerRegistrar(kPickerDialog);

intptr_t PickerProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) PickerCommand(dialog, LOWORD(wparam));
  if (message == WM_DRAWITEM) PickerDraw(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
  return message == WM_INITDIALOG || message == WM_COMMAND || message == WM_DRAWITEM;
}

TEST_F(GuiBitmaps, ThePickerShowsPlainAndHighlightedPicturesFramedByState) {
  SetupState() = SetupDialogState{};
  HWND dialog = ui::CreateDialogParam(testdlg::Instance(), "TESTPICKER", nullptr, PickerProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  // Material mode, then the centre pressed: position 5 facing up, so the
  // centre (1195) and the top middle (1194) lie on the line.
  ui::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::kSetupPickerMode + 2, BN_CLICKED), 0);
  ui::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::kSetupPicker + 4, BN_CLICKED), 0);
  const uint32_t material = 0x000080, face = Rgb(ui::GetSysColor(COLOR_BTNFACE));
  const uint32_t light = Rgb(ui::GetSysColor(COLOR_BTNHIGHLIGHT)), shadow = Rgb(ui::GetSysColor(COLOR_BTNSHADOW));
  std::set<std::vector<uint32_t>> looks;
  for (int i = 0; i < 9; ++i) {
    int id = resources::kSetupPicker + i;
    SCOPED_TRACE(id);
    ui::WindowImage image = Shown(ui::GetDlgItem(dialog, id));
    ASSERT_GT(image.width, 8);
    std::map<uint32_t, int> colours = Census(image);
    bool highlighted = id == resources::kSetupPicker + 4 || id == resources::kSetupPicker + 3;
    EXPECT_EQ(colours[material] > 10, highlighted);
    EXPECT_GT(colours[face], 4) << "the picture's face grey is not the system's";
    // The greys as drawn never show: they became the system's colours.
    for (uint32_t grey : {0xC3C0C5u, 0xD5D5D5u}) EXPECT_EQ(colours.count(grey), 0u) << std::hex << grey;
    // Stretched over the button: the highlighted cell (2..14 of the 16
    // pixels drawn) reaches further right and down than it would unscaled.
    if (highlighted) {
      EXPECT_EQ(image.At(image.width - 4, image.height - 4) & 0xFFFFFF, material);
    }
    bool current = id == resources::kSetupPicker + 4;
    EXPECT_EQ(image.At(0, 0) & 0xFFFFFF, current ? shadow : light) << "framed " << (current ? "sunken" : "raised");
    looks.insert(image.pixels);
  }
  EXPECT_EQ(looks.size(), 9u);  // each position has its own picture
  ui::DestroyWindow(dialog);
}

}  // namespace
