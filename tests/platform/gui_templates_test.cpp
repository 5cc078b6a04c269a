// Every dialog template registered in this program (the library's, the
// window system's and the tests' own) shown by the GUI backend on Qt's
// offscreen platform: each control has a widget of its kind with its text,
// at its place converted from dialog units by the font's base units, and
// the picture of the dialog is not blank. Owner-drawn controls show what
// their dialog drew through the drawing API, toolbars their buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/example_dialog.h"
#include "platform/ui/ui.h"
#include "platform/ui/resources/dialog_template.h"
#include "support/screen.h"
#include "support/test_dialogs.h"

namespace {

using resources::ControlKind;

// The widget class that shows each kind (owner-drawn lists and combos are
// drawn on a canvas like owner-drawn buttons).
const char* WidgetClassOf(ControlKind kind, uint32_t style) {
  bool owner_drawn = (style & resources::kOwnerDrawFixed) != 0;
  switch (kind) {
    case ControlKind::Static: return "QLabel";
    case ControlKind::GroupBox: return "QGroupBox";
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: return "QPushButton";
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox: return "QCheckBox";
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: return "QRadioButton";
    case ControlKind::OwnerDrawButton:
    case ControlKind::Icon: return "CanvasWidget";
    case ControlKind::Edit: return (style & resources::kMultiline) != 0 ? "QPlainTextEdit" : "QLineEdit";
    case ControlKind::ListBox: return owner_drawn ? "CanvasWidget" : "QListView";
    case ControlKind::ComboBox: return owner_drawn ? "CanvasWidget" : "QComboBox";
    case ControlKind::HorzScrollBar:
    case ControlKind::VertScrollBar: return "QScrollBar";
    case ControlKind::ProgressBar: return "QProgressBar";
    case ControlKind::Toolbar: return "QToolBar";
  }
  return "";
}

// True when text marks a letter with '&' ("&&" is a plain '&').
bool HasMnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// The control after control i of the template that can take the focus.
HWND NextFocusable(const resources::DialogTemplate& d, const std::vector<HWND>& controls, std::size_t i) {
  for (std::size_t j = i + 1; j < controls.size(); ++j) {
    switch (d.controls[j].kind) {
      case ControlKind::Static:
      case ControlKind::Icon:
      case ControlKind::GroupBox:
      case ControlKind::ProgressBar:
      case ControlKind::Toolbar: continue;
      default: return controls[j];
    }
  }
  return nullptr;
}

int Scale(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

class GuiTemplates : public testdlg::Fixture {
 protected:
  void SetUp() override {
    testdlg::Fixture::SetUp();
    std::string why;
    gui_ = screen::OffscreenGui(&why);
    if (gui_ == nullptr) GTEST_SKIP() << why;
    ui::SetBackend(gui_);
  }
  ui::Backend* gui_ = nullptr;
};

TEST_F(GuiTemplates, EveryControlHasItsWidgetAndEveryPictureShowsSomething) {
  std::vector<resources::RegisteredTemplate> all = resources::AllDialogTemplates();
  std::set<std::string> names;
  for (const resources::RegisteredTemplate& t : all) {
    const resources::DialogTemplate& d = *t.dialog;
    SCOPED_TRACE(d.name);
    names.insert(d.name);
    int bx = 0, by = 0;
    gui_->DialogBaseUnits(d.font, d.font_size, &bx, &by);
    HWND dialog = ui::OpenExampleDialog(t.instance, d);
    ASSERT_NE(dialog, nullptr);
    ui::WidgetInfo shown;
    ASSERT_TRUE(gui_->Describe(dialog, &shown));
    EXPECT_EQ(shown.rect.right - shown.rect.left, Scale(d.cx, bx, 4));
    EXPECT_EQ(shown.rect.bottom - shown.rect.top, Scale(d.cy, by, 8));
    EXPECT_EQ(shown.text, ui::WindowText(dialog));
    std::vector<HWND> controls = ui::ChildWindows(dialog);
    ASSERT_EQ(controls.size(), d.controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const resources::ControlTemplate& c = d.controls[i];
      SCOPED_TRACE("control " + std::to_string(c.id) + " #" + std::to_string(i));
      ui::WidgetInfo w;
      ASSERT_TRUE(gui_->Describe(controls[i], &w));
      EXPECT_EQ(w.widget_class, WidgetClassOf(c.kind, c.style));
      int left = Scale(c.x, bx, 4), top = Scale(c.y, by, 8);
      EXPECT_EQ(w.rect.left, left);
      EXPECT_EQ(w.rect.top, top);
      EXPECT_EQ(w.rect.right, left + Scale(c.cx, bx, 4));
      if (c.kind == ControlKind::ComboBox) {
        EXPECT_LE(w.rect.bottom, top + Scale(c.cy, by, 8));  // the field, without its drop-down list
      } else {
        EXPECT_EQ(w.rect.bottom, top + Scale(c.cy, by, 8));
      }
      EXPECT_EQ(w.visible, (c.style & resources::kHidden) == 0);
      std::string shows = WidgetClassOf(c.kind, c.style);
      bool captioned = shows == "QLabel" || shows == "QGroupBox" || shows == "QLineEdit" || shows == "QPushButton" ||
                       shows == "QCheckBox" || shows == "QRadioButton";
      if (captioned) {
        EXPECT_EQ(w.text, ui::WindowText(controls[i]));
      }
      // A label's mnemonic shows as its letter underlined (Qt's buddy of
      // the label), never as an '&': it leads to the next control that
      // can take the focus, as the dialog manager's does.
      if (c.kind == ControlKind::Static && HasMnemonic(w.text)) {
        EXPECT_EQ(w.buddy, NextFocusable(d, controls, i)) << w.text;
      }
    }
    ui::WindowImage picture;
    ASSERT_TRUE(gui_->Snapshot(dialog, &picture));
    std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    // A template without controls (its procedure makes them, as the Output
    // Control window's toolbar) shows only its face.
    if (!d.controls.empty()) {
      EXPECT_GE(colours.size(), 8u) << "the picture is nearly blank";
    }
    ui::DestroyWindow(dialog);
  }
  // The templates of the library and of the window system are among them.
  for (const char* name : {"JOGZ", "ABORTDLG", "LISTENDLG", "CUT_FILE_NAME", "SAVEAS", "TESTDLG"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST_F(GuiTemplates, DialogUnitsFollowTheFontAndMapDialogRectAgrees) {
  int bx = 0, by = 0;
  gui_->DialogBaseUnits("MS Sans Serif", 8, &bx, &by);
  int big_x = 0, big_y = 0;
  gui_->DialogBaseUnits("MS Sans Serif", 16, &big_x, &big_y);
  EXPECT_GT(bx, 2);
  EXPECT_GT(by, 8);
  EXPECT_GT(big_x, bx);
  EXPECT_GT(big_y, by);
  HWND dialog = ui::CreateDialogParam(testdlg::Instance(), "TESTSMALL", nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  RECT r{4, 8, 40, 16};
  ASSERT_TRUE(ui::MapDialogRect(dialog, &r));
  EXPECT_EQ(r.left, bx);
  EXPECT_EQ(r.top, by);
  EXPECT_EQ(r.right, 10 * bx);
  EXPECT_EQ(r.bottom, 2 * by);
}

// An owner-drawn button and list, and a toolbar, drawn through the backend.
TEST_F(GuiTemplates, OwnerDrawnPicturesAreDrawnAndToolbarsShowTheirButtons) {
  HWND dialog = ui::OpenExampleDialog(testdlg::Instance(), *resources::FindDialogTemplate(testdlg::Instance(), "TESTDLG"));
  ASSERT_NE(dialog, nullptr);
  HWND picture = ui::GetDlgItem(dialog, testdlg::kPicture);
  ui::WidgetInfo where;
  ASSERT_TRUE(gui_->Describe(picture, &where));
  ui::WindowImage image;
  ASSERT_TRUE(gui_->Snapshot(dialog, &image));
  int cx = (where.rect.left + where.rect.right) / 2, cy = (where.rect.top + where.rect.bottom) / 2;
  EXPECT_EQ(image.At(cx, cy) & 0xFFFFFF, 0x0080C0u);  // kExamplePictureColor as 0xRRGGBB
  // A pixel of the dialog's face outside the picture is not that colour.
  EXPECT_NE(image.At(where.rect.right + 2, cy) & 0xFFFFFF, 0x0080C0u);

  RECT bar_rect{0, 0, 120, 24};
  HWND bar = ui::CreateControl(dialog, ControlKind::Toolbar, 300, "", bar_rect);
  TBBUTTON buttons[2] = {};
  buttons[0].idCommand = 501;
  buttons[0].fsState = TBSTATE_ENABLED;
  buttons[1].idCommand = 502;
  ui::SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
  ui::WidgetInfo toolbar;
  ASSERT_TRUE(gui_->Describe(bar, &toolbar));
  EXPECT_EQ(toolbar.widget_class, "QToolBar");
  ui::WindowImage with_bar;
  ASSERT_TRUE(gui_->Snapshot(bar, &with_bar));
  std::set<uint32_t> colours(with_bar.pixels.begin(), with_bar.pixels.end());
  EXPECT_GE(colours.size(), 3u);
}

}  // namespace

namespace {

// A dialog of a window comes up centred on the window's widget.
TEST_F(GuiTemplates, ADialogShowsCentredOnItsOwner) {
  HWND owner = ui::CreateTopLevelWindow("Owner", "owner");
  ui::MoveWindow(owner, 40, 30, 700, 500, false);
  HWND dialog = ui::CreateDialogParam(testdlg::Instance(), "TESTSMALL", owner, nullptr, 0);
  ui::WidgetInfo around, shown;
  ASSERT_TRUE(gui_->Describe(owner, &around));
  ASSERT_TRUE(gui_->Describe(dialog, &shown));
  EXPECT_NEAR((shown.rect.left + shown.rect.right) / 2, (around.rect.left + around.rect.right) / 2, 1);
  EXPECT_NEAR((shown.rect.top + shown.rect.bottom) / 2, (around.rect.top + around.rect.bottom) / 2, 1);
  ui::DestroyWindow(dialog);
  ui::DestroyWindow(owner);
}

// Top-level windows (the host's main window and view) are real windows too;
// what is drawn into one with the drawing API shows on it.
TEST_F(GuiTemplates, TopLevelWindowsShowWhatIsDrawnIntoThem) {
  HWND view = ui::CreateTopLevelWindow("TesmiraView", "Drawing");
  ui::MoveWindow(view, 0, 0, 200, 100, false);
  HDC dc = ui::GetDC(view);
  ASSERT_TRUE(ui::FillRect(dc, RECT{0, 0, 200, 100}, ui::RGB(255, 255, 255)));
  ASSERT_TRUE(ui::DrawLine(dc, POINT{10, 50}, POINT{190, 50}, ui::RGB(255, 0, 0)));
  ASSERT_TRUE(ui::FillRect(dc, RECT{20, 70, 40, 90}, ui::RGB(0, 0, 255)));
  ui::ReleaseDC(view, dc);
  ui::WidgetInfo info;
  ASSERT_TRUE(gui_->Describe(view, &info));
  EXPECT_EQ(info.text, "Drawing");
  EXPECT_TRUE(info.visible);
  ui::WindowImage image;
  ASSERT_TRUE(gui_->Snapshot(view, &image));
  ASSERT_EQ(image.width, 200);
  struct Pixel {
    int x, y;
    uint32_t rgb;
  } pixels[] = {{100, 50, 0xFF0000}, {100, 40, 0xFFFFFF}, {30, 80, 0x0000FF}, {5, 5, 0xFFFFFF}};
  for (const Pixel& p : pixels) EXPECT_EQ(image.At(p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
}

}  // namespace
