// Dialogs with example contents.
#include "platform/ui/example_dialog.h"

#include "platform/ui/ui.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace {

using resources::ControlKind;

// Stripped erases exactly 5 characters per mark, so that count must change together with this
// text.
constexpr const char* kMark = "(*v*)";
// Set only while OpenExampleDialog creates its window; this is how ExampleProc gets the function
// during WM_INITDIALOG.
void (*g_translate)(HWND) = nullptr;

std::string Stripped(std::string text) {
  // The search resumes where the mark stood, so adjacent marks are all removed: "(*v*)(*v*)Open"
  // becomes "Open".
  for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at)) text.erase(at, 5);
  return text;
}

void FillList(HWND control, bool list) {
  const char* items[] = {"First item\t10", "Second item\t20", "Third item\t30"};
  for (const char* item : items) SendMessage(control, list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessage(control, list ? LB_SETCURSEL : CB_SETCURSEL, 0, 0);
}

void FillToolbar(HWND control) {
  // Zeroed, so the fields not set below are 0. The command ids run from 9001 to 9003.
  TBBUTTON buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    buttons[i].iBitmap = i;
    buttons[i].idCommand = 9001 + i;
    buttons[i].fsState = TBSTATE_ENABLED;
  }
  SendMessage(control, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons));
}

// Edits and labels are filled only when empty, so the template's own texts stay visible. Kinds not
// listed, such as buttons, are left alone.
void Fill(HWND dialog) {
  for (HWND c : ChildWindows(dialog)) {
    if (!IsWindow(c)) continue;
    switch (ControlKindOf(c)) {
      case ControlKind::Edit:
        if (WindowText(c).empty()) SetWindowText(c, "12.50");
        break;
      case ControlKind::Static:
        if (WindowText(c).empty()) SetWindowText(c, "1234");
        break;
      case ControlKind::ListBox: FillList(c, true); break;
      case ControlKind::ComboBox: FillList(c, false); break;
      case ControlKind::HorzScrollBar:
      case ControlKind::VertScrollBar:
        // The range is set before the position, so that 30 falls within 0 to 100.
        SetScrollRange(c, SB_CTL, 0, 100, false);
        SetScrollPos(c, SB_CTL, 30, false);
        break;
      case ControlKind::ProgressBar: SendMessage(c, PBM_SETPOS, 40, 0); break;
      case ControlKind::Toolbar: FillToolbar(c); break;
      default: break;
    }
  }
}

void DrawExample(const DRAWITEMSTRUCT& draw) {
  RECT r = draw.rcItem;
  FillRect(draw.hDC, r, kExamplePictureColor);
  // Leaves a border of 2 pixels in the example colour: an item of 0,0,100,20 gets the inner area
  // 2,2,98,18. Owner-drawn buttons stay plainly filled.
  RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  if (draw.CtlType != ODT_BUTTON) {
    std::string text = ListItemText(draw.hwndItem, static_cast<int>(draw.itemID));
    FillRect(draw.hDC, inner, (draw.itemState & ODS_SELECTED) != 0 ? RGB(0, 0, 128) : RGB(255, 255, 255));
    DrawText(draw.hDC, text.c_str(), inner);
  }
}

intptr_t ExampleProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // The order matters. The translation sees the marked texts, the marks go next, and Fill
      // comes last, so a text that was nothing but a mark counts as empty and gets an example.
      if (g_translate != nullptr) g_translate(dialog);
      StripTranslationMarks(dialog);
      Fill(dialog);
      return 1;
    case WM_DRAWITEM: DrawExample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)); return 1;
    // Leaves the measurements in the structure as they were sent.
    case WM_MEASUREITEM: return 1;
    case WM_COMMAND:
      // The dialog is modeless, so this only hides it; the opener must still destroy it.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
      return 1;
    default: return 0;
  }
}

}  // namespace

void StripTranslationMarks(HWND dialog) {
  // Texts without a mark are not set again, which spares the windows needless changes.
  if (WindowText(dialog).find(kMark) != std::string::npos) SetWindowText(dialog, Stripped(WindowText(dialog)).c_str());
  for (HWND c : ChildWindows(dialog)) {
    std::string text = WindowText(c);
    if (text.find(kMark) != std::string::npos) SetWindowText(c, Stripped(text).c_str());
  }
}

// Shows window and pumps rounds until nothing is waiting, so that the
// backend shows it all.
static HWND ShowAndDraw(HWND window) {
  if (window == nullptr) return nullptr;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG msg{};
  // The limit of 100 rounds keeps a window that goes on producing messages from holding the caller
  // forever.
  for (int round = 0; round < 100 && PeekMessage(&msg, window, 0, 0, PM_REMOVE); ++round) {
    if (!IsDialogMessage(window, &msg)) DispatchMessage(&msg);
  }
  PeekMessage(&msg, window, 0, 0, PM_NOREMOVE);
  return window;
}

HWND OpenExampleDialog(HINSTANCE instance, const resources::DialogTemplate& dialog, void (*translate)(HWND)) {
  g_translate = translate;
  HWND window = CreateDialogParam(instance, dialog.name, nullptr, ExampleProc, 0);
  // Safe to clear at once, because WM_INITDIALOG has been handled by the time CreateDialogParam
  // returns.
  g_translate = nullptr;
  return ShowAndDraw(window);
}

HWND OpenDialogWithProcedure(HINSTANCE instance, const resources::DialogTemplate& dialog, DLGPROC procedure,
                             LPARAM parameter) {
  return ShowAndDraw(CreateDialogParam(instance, dialog.name, nullptr, procedure, parameter));
}

}  // namespace ui
