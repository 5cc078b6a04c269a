// The widget of an owner-drawn control (and of a top-level window such as
// the host's view): it shows a canvas that the dialog's WM_DRAWITEM handler
// (or whoever draws into the window) paints through the drawing API
// (platform/ui/drawing.h), and turns clicks on controls into the user's input.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/resources/bitmap_resource.h"

namespace ui::qt {

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(HWND control, QWidget* parent);
  // Paints one typed drawing operation (text, clip, polygon, dimension,
  // edge; a picture that is no resource as a placeholder).
  void Paint(const DrawOperation& operation);
  // Paints picture stretched over rect (pixels of the canvas).
  void PaintPicture(const resources::Bitmap& picture, const RECT& rect);
  // "line" and "fill" with their values as they are (colours 0x00BBGGRR).
  void PaintLine(POINT from, POINT to, uint32_t color);
  void PaintFill(const RECT& rect, uint32_t color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Clicked(int y, bool twice);
  // A window that is no control hears the mouse as WM_LBUTTONDOWN,
  // WM_MOUSEMOVE, WM_LBUTTONUP and WM_MOUSEWHEEL (client pixels in lParam).
  bool IsPlainWindow() const;
  // The painter on the canvas, begun by the first operation after the
  // widget last showed the canvas: one for the operations of a whole
  // paint, not one each.
  QPainter& Painter();
  void EndPainting();
  HWND control_;
  QImage canvas_;
  QRect clip_;  // what the last "clip" left drawable; null: all
  std::unique_ptr<QPainter> painter_;
  uint32_t pen_ = UINT32_MAX;  // the painter's pen colour (0x00BBGGRR) while it paints lines
};

}  // namespace ui::qt
