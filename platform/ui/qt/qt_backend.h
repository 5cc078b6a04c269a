// The GUI backend on Qt Widgets: the window system's windows shown as real
// ones (widget_mirror.h), the user's keys and clicks brought back as input,
// message boxes, Save As and the folder browser as Qt's dialogs, and every
// pump round of the window system processing Qt's events, so a long loop
// that polls keeps its windows responsive.
#pragma once

#include <QObject>
#include <memory>

#include "platform/ui/backend.h"
#include "platform/ui/qt/widget_mirror.h"

class QApplication;

namespace ui::qt {

class QtBackend : public Backend, public QObject {
 public:
  QtBackend();
  ~QtBackend() override;
  int ShowMessageBox(const MessageBoxRequest& box) override;
  void Beep(unsigned type) override;
  void PumpRound() override;
  bool WaitForInput(HWND modal, uint32_t timeout_ms) override;
  void WindowChanged(HWND window) override;
  void DialogBaseUnits(const char* font, int points, int* width, int* height) override;
  void DrawTyped(HWND window, const DrawOperation& operation) override;
  void DrawLine(HWND window, const std::string& operation, POINT from, POINT to, uint32_t color) override;
  void FillRect(HWND window, const std::string& operation, const RECT& rect, uint32_t color) override;
  void DrawPicture(HWND window, const std::string& operation, const resources::Bitmap& picture,
                   const RECT& rect) override;
  bool SystemColour(int index, uint32_t* colour) override;
  int ChooseSaveFile(const SaveFileRequest& request, std::string* path) override;
  int ChooseOpenFile(const SaveFileRequest& request, std::string* path) override;
  int ChooseFolder(const FolderRequest& request, std::string* path) override;
  bool Snapshot(HWND window, WindowImage* image) override;
  bool SavePicture(HWND window, const std::string& png_path) override;
  bool Describe(HWND window, WidgetInfo* info) override;
  const char* Name() const override { return "gui"; }

 protected:
  // Keys for the dialog manager and the user's focus and close requests.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPressed(HWND window, QObject* watched, QKeyEvent* key);
  void SyncSoon();
  Mirror mirror_;
  bool changed_ = true;
  uint64_t last_sync_ms_ = 0;
};

}  // namespace ui::qt
