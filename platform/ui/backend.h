// The seam between the window system and whatever shows it to a user. The
// window system keeps every window, control state and message itself; a
// backend only presents windows and boxes, makes sounds and brings the
// user's input into the queue. Backends: headless (scripted user,
// platform/ui/headless_backend.h) and the GUI backend, a module of its own
// loaded at run time (platform/ui/backend_choice.h) that mirrors every
// window in a real one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

namespace resources {
struct Bitmap;
}

namespace ui {

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  unsigned flags;  // MB_*
};

struct SaveFileRequest;
struct FolderRequest;

// A drawing operation of the drawing API (platform/ui/drawing.h) with its
// values, for a backend that paints it; record is its paint log line.
struct DrawOperation {
  enum class Kind {
    Text,          // text in rect
    Clip,          // a picture begins: rect is cleared, what follows stays inside it
    Polygon,       // an outline (points) filled as a solid part; text: its name
    Dimension,     // a dimension mark from points[0] to points[1]
    Edge,          // the window's edge, sunken or raised
    NamedPicture,  // a picture not among the module's resources at points[0]; text: its name
  };
  Kind kind = Kind::Text;
  RECT rect{};
  std::vector<POINT> points;
  std::string text;
  bool sunken = false;
  std::string record;
};

// A picture of a window as it is shown: width x height pixels 0xAARRGGBB,
// row by row from the top left.
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What shows a window on screen (GUI backends): the widget's class, its
// text and where it is (pixels, relative to its parent's client area).
struct WidgetInfo {
  std::string widget_class;  // "QPushButton", "QLineEdit"...
  std::string text;
  RECT rect{};
  bool visible = false;
  HWND buddy = nullptr;  // a label with a mnemonic: the control it leads to (null: none)
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Presents a box and returns the button chosen (an ID* of the box's set).
  virtual int ShowMessageBox(const MessageBoxRequest& box) = 0;
  virtual void Beep(unsigned type) = 0;
  // One pump round begins: the user's input, if any, is posted now.
  virtual void PumpRound() = 0;
  // The queue is empty and modal (null: none) waits: wait up to timeout_ms
  // (UINT32_MAX: no limit) for input. False when the user will give none
  // (headless: nothing scripted can act), so the caller gives up.
  virtual bool WaitForInput(HWND modal, uint32_t timeout_ms) = 0;
  // A window appeared, changed or went (a GUI backend mirrors it).
  virtual void WindowChanged(HWND window) {}
  // The dialog base units of a template's font (points): the average
  // character width and the character height in pixels. A dialog unit is a
  // quarter of the width across and an eighth of the height down. The
  // headless backend answers those of the templates' 8-point font, 6 x 13.
  virtual void DialogBaseUnits(const char* font, int points, int* width, int* height) {
    *width = 6;
    *height = 13;
  }
  // An operation written by its caller (DrawRecord): the paint log has it;
  // a backend need not show it.
  virtual void Draw(HWND window, const std::string& operation) {}
  // The other operations of the drawing API typed (a GUI backend paints
  // them); one that does not look at the values takes the record alone.
  virtual void DrawTyped(HWND window, const DrawOperation& operation) { Draw(window, operation.record); }
  // The commonest operations (a preview draws them by the hundred
  // thousand) typed as well, so that a backend need not read them back from
  // their text; one that does not look at the values takes the text alone.
  virtual void DrawLine(HWND window, const std::string& operation, POINT from, POINT to, uint32_t color) {
    Draw(window, operation);
  }
  virtual void FillRect(HWND window, const std::string& operation, const RECT& rect, uint32_t color) {
    Draw(window, operation);
  }
  // A drawing operation that puts picture (its pixels) into rect of the
  // window (pixels; stretched when the sizes differ). A backend that shows
  // no pictures takes it as the operation alone.
  virtual void DrawPicture(HWND window, const std::string& operation, const resources::Bitmap& picture,
                           const RECT& rect) {
    Draw(window, operation);
  }
  // The colour of system element index (COLOR_*, 0x00BBGGRR) as this
  // backend shows it; false leaves the classic scheme's (GetSysColor).
  virtual bool SystemColour(int index, uint32_t* colour) { return false; }
  // Offers the system's own Save As dialog: 1 chosen (*path set), 0
  // cancelled, -1 none offered (the window system's SAVEAS dialog runs).
  virtual int ChooseSaveFile(const SaveFileRequest& request, std::string* path) { return -1; }
  // The same for the system's own Open dialog.
  virtual int ChooseOpenFile(const SaveFileRequest& request, std::string* path) { return -1; }
  // Offers the system's own folder browser (platform/ui/folder_browser.h):
  // 1 chosen (*path set), 0 cancelled, -1 none offered.
  virtual int ChooseFolder(const FolderRequest& request, std::string* path) { return -1; }
  // A picture of window as shown now; false when the backend shows nothing.
  virtual bool Snapshot(HWND window, WindowImage* image) { return false; }
  // Writes that picture as a PNG file; false when nothing is shown or the
  // file cannot be written.
  virtual bool SavePicture(HWND window, const std::string& png_path) { return false; }
  // What shows window; false when nothing does.
  virtual bool Describe(HWND window, WidgetInfo* info) { return false; }
  // A name for logs: "headless", "gui".
  virtual const char* Name() const { return "headless"; }
};

// The backend in use (the headless one unless another was set).
Backend& CurrentBackend();
// Installs backend (null: back to headless). The caller keeps ownership.
void SetBackend(Backend* backend);

}  // namespace ui
