// The mirror of the window system in Qt widgets: every window, dialog and
// control has a widget that shows its state, made, updated and deleted as
// the window system's records change. The records stay the truth: what the
// user does on a widget goes back as input (platform/ui/user_input.h) and
// the widget shows its result on the next update.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/resources/bitmap_resource.h"

namespace ui::qt {

// Makes window a transient window of owner's window: shown above it,
// without being a Qt child that shares its enabled state.
void KeepAbove(QWidget* window, QWidget* owner);

// Places window (sized to its contents) centred on owner's window; left
// where it is without an owner.
void CentreOn(QWidget* window, QWidget* owner);

class CanvasWidget;

class Mirror {
 public:
  // Brings every widget up to date with the window system: new windows get
  // widgets, gone ones lose theirs, and the keyboard focus follows.
  void Sync();
  // The widget of window, or null.
  QWidget* WidgetOf(HWND window) const;
  // The window a widget (or a widget inside it) shows; null for none.
  static HWND WindowOf(const QObject* object);
  // True while Sync changes widgets (their signals are not the user's).
  bool Syncing() const { return syncing_; }
  // The window went: its widget goes at once (it must not stay on screen
  // until the next pump round, which may never come).
  void Forget(HWND window);
  // A drawing operation on window's canvas (owner-drawn controls).
  void Draw(HWND window, const DrawOperation& operation);
  // A picture stretched over rect of window's canvas.
  void DrawPicture(HWND window, const resources::Bitmap& picture, const RECT& rect);
  // The canvas of window (made now when it has none yet); null when its
  // widget is no canvas.
  CanvasWidget* CanvasOf(HWND window);
  // The font of a template font name and size (points).
  static QFont DialogFont(const std::string& family, int points);

 private:
  struct Entry {
    QPointer<QWidget> widget;
    int kind = 0;  // what was made: see MakeWidget
    std::vector<std::string> items;
    bool owner_rows = false;                 // a list's rows are its owner's (see rows_version)
    unsigned rows_version = 0;               // the owner's rows as last shown
    std::vector<int> tab_stops;
    std::vector<std::string> tool_buttons;  // "command:state" of each button shown
    bool pushed = false;                     // the pushed look last shown
  };
  Entry* EnsureEntry(HWND window);
  void Update(HWND window, Entry& entry);
  void SyncFocus();
  std::map<HWND, Entry> entries_;
  bool syncing_ = false;
};

}  // namespace ui::qt
