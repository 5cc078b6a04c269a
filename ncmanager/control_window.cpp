// The Output Control window (dialog 186): a toolbar of nine buttons that
// rewind, step, run and stop the simulation, find the next tool lift,
// insert and delete commands, and save or send the stream.
#include <cstring>

#include "host/host.h"
#include "ncmanager/command_editing.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/playback.h"
#include "ncmanager/send_editor.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/system_colours.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"

namespace {

// One row feeds both the button that AddToolbar builds and the tooltip that TooltipOf finds, so
// picture, command and text cannot drift apart.
struct ToolButton {
  int image;    // -1: separator
  int command;
  const char* tooltip;
};

// The rows stand in the order of the bar. Image indexes run from 0 to 8 and skip the separators. A
// new button needs its picture in the strip, a matching kNcToolbarImageCount and a case in
// RunToolbarCommand.
constexpr ToolButton kButtons[] = {
    {0, kNcGoToBeginning, "(*v*)Go to the beginning"},
    {1, kNcRunLineByLine, "(*v*)Run Line by Line"},
    {2, kNcRunOutputFile, "(*v*)Run the Output File"},
    {3, kNcStopSimulation, "(*v*)Stop Output Simulation"},
    {4, kNcGoToLine, "(*v*)Go to Line"},
    {5, kNcNextToolUp, "(*v*)Go to Next Tool Up"},
    {-1, 0, nullptr},
    {6, kNcInsertCommand, "(*v*)Insert a new command"},
    {7, kNcDeleteCommand, "(*v*)Delete a command"},
    {-1, 0, nullptr},
    {8, kNcSaveOrOutput, "(*v*)Save to file or output"},
};

// Separators carry command 0, and the image test keeps them from matching it. Null means the
// command has no button, and AnswerTooltip then leaves the notification untouched.
const char* TooltipOf(int command) {
  for (const ToolButton& b : kButtons) {
    if (b.image >= 0 && b.command == command) return b.tooltip;
  }
  return nullptr;
}

void AddToolbar(HWND dialog) {
  HWND bar = ui::CreateControl(dialog, resources::ControlKind::Toolbar, resources::kNcToolbar, nullptr,
                               RECT{3, 3, 323, 38});
  if (bar == nullptr) return;
  // The toolbar has to know the structure size before bitmaps or buttons are added.
  ui::SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ui::SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(resources::kNcToolbarImageSize, resources::kNcToolbarImageSize));
  ui::SendMessage(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(32, 32));
  // The strip's background colour becomes the button face.
  COLORMAP face{resources::kNcToolbarFaceColour, ui::GetSysColor(COLOR_BTNFACE)};
  HBITMAP strip = ui::CreateMappedBitmap(resources::LibraryInstance(), resources::kNcToolbarBitmap, 0, &face, 1);
  // With a null instance the second member is taken as a bitmap handle instead of a resource id.
  TBADDBITMAP bitmap{nullptr, reinterpret_cast<uintptr_t>(strip)};
  ui::SendMessage(bar, TB_ADDBITMAP, resources::kNcToolbarImageCount, reinterpret_cast<LPARAM>(&bitmap));
  ui::DeleteObject(strip);  // the toolbar keeps its own copy
  TBBUTTON buttons[std::size(kButtons)] = {};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    bool separator = kButtons[i].image < 0;
    // For a separator the toolbar reads iBitmap as a width, so the -1 of the table must not reach
    // it; 0 leaves the default width.
    buttons[i].iBitmap = separator ? 0 : kButtons[i].image;
    buttons[i].idCommand = kButtons[i].command;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = separator ? TBSTYLE_SEP : TBSTYLE_BUTTON;
  }
  ui::SendMessage(bar, TB_ADDBUTTONS, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
}

// WM_NOTIFY carries other notifications too, so the code is checked before the structure is used
// as a tooltip request. The translated text goes into the request's own buffer, which needs no
// freeing.
void AnswerTooltip(LPARAM lparam) {
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(lparam);
  if (info == nullptr || info->hdr.code != TTN_GETDISPINFOA) return;
  const char* text = TooltipOf(static_cast<int>(info->hdr.idFrom));
  if (text == nullptr) return;
  host::TString(text, info->szText, sizeof info->szText);
  info->lpszText = info->szText;
}

// UpdateWindow paints at once. Left pending, the erase could come later and wipe out commands
// drawn right after this call.
void RepaintDrawing() {
  HWND drawing = host::GetWindowHandle(2);
  ui::InvalidateRect(drawing, nullptr, true);
  ui::UpdateWindow(drawing);
}

long LineCount() {
  HWND list = CommandListBox();
  return list == nullptr ? 0 : static_cast<long>(ui::SendMessage(list, LB_GETCOUNT, 0, 0));
}

// The sign is tested before the cast, since -1 would turn into a huge index.
void DrawLine(long line) {
  NcCommandRecord r{};
  if (line >= 0 && ReadCommand(static_cast<std::size_t>(line), &r)) DrawCommandInView(&r);
}

// The next record after s that lifts the tool: a pen-up line, 3-D line or
// tool change. At the end the last line is selected and nothing drawn.
void NextToolUp(long s) {
  NcManager* m = OpenManager();
  long found = -1;
  NcCommandRecord record{};
  // The search begins after s, so repeated presses move on. With s = 4, a pen-down line at 5 and a
  // pen-up arc at 6 are passed over, and a pen-up line at 7 is taken. Passing the whole count is
  // fine because ForEach ends at the last record.
  m->store.ForEach(static_cast<std::size_t>(s + 1), m->store.Count(), [&](std::size_t i, const NcCommandRecord& r) {
    if (r.PenState != 0 || (r.Kind != kNcLine3d && r.Kind != kNcLine && r.Kind != kNcToolChange)) return true;
    found = static_cast<long>(i);
    record = r;
    return false;
  });
  if (found < 0) {
    SelectLine(LineCount() - 1);
    return;
  }
  DrawCommandInView(&record);
  SelectLine(found);
}

// Answer 2 alone keeps the command; any other result deletes it. The caller has already ruled out
// a negative s.
void DeleteSelected(long s) {
  if (host::GenericWarningDialog("(*v*)Delete Command?", "(*v*)Delete", 0, 1, "Hide_NCM_DeleteCommand", 0) == 2) return;
  RemoveCommand(static_cast<std::size_t>(s));
}

// While the manager is not idle the request is dropped, not queued, so the user has to close again
// once it is idle.
void CloseFromWindow() {
  NcManager* m = OpenManager();
  if (m != nullptr && !m->idle) return;
  CloseManager();
  ui::SendMessage(host::ParentWindow(), WM_SIZE, 0, 0);  // restored: the host lays out its view again
}

}  // namespace

void RunToolbarCommand(int command) {
  NcManager* m = OpenManager();
  if (m == nullptr) return;
  long s = SelectedLine();
  long count = LineCount();
  switch (command) {
    case kNcGoToBeginning:
      SelectLine(0);
      ui::SetFocus(CommandListBox());
      RepaintDrawing();
      m->last_index = count > 0 ? static_cast<std::size_t>(count - 1) : 0;
      break;
    case kNcRunOutputFile:
      m->last_index = count > 0 ? static_cast<std::size_t>(count - 1) : 0;
      if (s == kNoLine) SelectLine(0);
      Playback(0);
      break;
    case kNcRunLineByLine:
      if (s + 1 >= count) break;  // past the last line: it stays selected, nothing drawn
      SelectLine(s + 1);
      DrawLine(s + 1);
      break;
    case kNcStopSimulation: m->stop = true; break;
    case kNcGoToLine:
      if (s == kNoLine) break;
      m->last_index = static_cast<std::size_t>(s);
      SelectLine(0);
      RepaintDrawing();
      Playback(10);
      break;
    case kNcNextToolUp:
      if (s != kNoLine) NextToolUp(s);
      break;
    case kNcInsertCommand:
      if (s != kNoLine) InsertCommand(static_cast<std::size_t>(s));
      break;
    case kNcDeleteCommand:
      if (s != kNoLine) DeleteSelected(s);
      break;
    case kNcSaveOrOutput:
      RunSendEditor(NcState().control_window);
      break;
    default: break;
  }
}

intptr_t NcControlProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      AddToolbar(dialog);
      host::TranslateDialog(dialog);
      return 1;
    case WM_NOTIFY: AnswerTooltip(lparam); return 1;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) {
        CloseFromWindow();
      } else {
        RunToolbarCommand(LOWORD(wparam));
      }
      return 1;
    case WM_CLOSE: CloseFromWindow(); return 1;
    case WM_DESTROY:
      if (NcState().control_window == dialog) NcState().control_window = nullptr;
      return 0;
    default: return 0;
  }
}
