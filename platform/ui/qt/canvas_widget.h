// The widget of an owner-drawn control (and of a top-level window such as
// the host's view): it shows a canvas that the dialog's WM_DRAWITEM handler
// (or whoever draws into the window) paints through the drawing API
// (platform/ui/drawing.h), and turns clicks on controls into the user's input.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/ui/ui_types.h"

namespace ui::qt {

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(HWND control, QWidget* parent);
  // Paints one drawing operation ("fill l,t,r,b #rrggbb", "line x1,y1,x2,y2
  // #rrggbb", "text \"...\" in l,t,r,b", "icon NAME at x,y", "bitmap NAME at
  // x,y"); others are skipped.
  void Paint(const std::string& operation);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Clicked(int y, bool twice);
  HWND control_;
  QImage canvas_;
};

}  // namespace ui::qt
