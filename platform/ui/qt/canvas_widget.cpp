#include "platform/ui/qt/canvas_widget.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPolygon>

#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/system_palette.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace ui::qt {
namespace {

QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

QPolygon ToQPolygon(const std::vector<POINT>& points) {
  QPolygon polygon;
  for (POINT p : points) polygon << QPoint(p.x, p.y);
  return polygon;
}

// A picture that is not among the module's resources: a framed tile with
// the first letters of its name, so that where it goes stays visible.
void PaintNamedPicture(QPainter& painter, int x, int y, const std::string& name) {
  QRect tile(x, y, 32, 32);
  painter.fillRect(tile, QColor(255, 255, 255));
  painter.setPen(QColor(0, 0, 128));
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is drawn
  // around a smaller one to stay within the 32 by 32 tile.
  painter.drawRect(tile.adjusted(0, 0, -1, -1));
  painter.drawText(tile, Qt::AlignCenter, ToQt(name.substr(0, 4)));
}

// A dimension mark: the line with an arrow head at each end.
void PaintDimension(QPainter& painter, QPoint from, QPoint to) {
  painter.setPen(QColor(0, 0, 160));
  painter.drawLine(from, to);
  QLineF line(from, to);
  // Ends that coincide give no direction and would divide by zero below.
  if (line.length() < 1) return;
  // A step of 3 pixels along the line, and below the same length at right angles to it. From (0,0)
  // to (30,0) they are (3,0) and (0,3), so the head at the start has its corners at (0,0), (3,3)
  // and (3,-3).
  QPointF along = (QPointF(to) - QPointF(from)) / line.length() * 3.0;
  QPointF across(-along.y(), along.x());
  painter.setBrush(QColor(0, 0, 160));
  painter.drawPolygon(QPolygonF({QPointF(from), QPointF(from) + along + across, QPointF(from) + along - across}));
  painter.drawPolygon(QPolygonF({QPointF(to), QPointF(to) - along + across, QPointF(to) - along - across}));
  painter.setBrush(Qt::NoBrush);
}

// The 3-D frame of a button around area: raised (light above and left,
// dark below and right) or sunken (the other way round).
void PaintEdge(QPainter& painter, const QRect& area, bool sunken) {
  QColor light = SystemQColor(COLOR_BTNHIGHLIGHT), shadow = SystemQColor(COLOR_BTNSHADOW);
  QColor dark = SystemQColor(COLOR_3DDKSHADOW), soft = SystemQColor(COLOR_3DLIGHT);
  // The lower right colour is drawn second and so wins the two corners that both colours touch.
  // Two such frames, one inside the other, make an edge 2 pixels wide.
  auto frame = [&](QRect r, QColor top_left, QColor bottom_right) {
    painter.setPen(top_left);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottom_right);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  frame(area, sunken ? shadow : light, sunken ? light : dark);
  frame(area.adjusted(1, 1, -1, -1), sunken ? dark : soft, sunken ? soft : shadow);
}

}  // namespace

CanvasWidget::CanvasWidget(HWND control, QWidget* parent) : QWidget(parent), control_(control) {
  // A plain QWidget takes no focus; this one must take it by click and by Tab for key events to
  // reach it.
  setFocusPolicy(Qt::StrongFocus);
}

namespace {
QColor ColourOf(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}
}  // namespace

QPainter& CanvasWidget::Painter() {
  if (canvas_.size() != size()) resizeEvent(nullptr);
  if (painter_ == nullptr) {
    painter_ = std::make_unique<QPainter>(&canvas_);
    pen_ = UINT32_MAX;
    update();
  }
  if (clip_.isNull()) {
    painter_->setClipping(false);
  } else {
    painter_->setClipRect(clip_);
  }
  return *painter_;
}

void CanvasWidget::EndPainting() { painter_.reset(); }

void CanvasWidget::PaintLine(POINT from, POINT to, uint32_t color) {
  QPainter& painter = Painter();
  if (pen_ != color) painter.setPen(ColourOf(color));
  pen_ = color;
  painter.drawLine(from.x, from.y, to.x, to.y);
}

void CanvasWidget::PaintFill(const RECT& rect, uint32_t color) {
  Painter().fillRect(ToQRect(rect), ColourOf(color));
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  if (canvas_.size() == size()) return;
  EndPainting();
  QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  grown.fill(palette().color(QPalette::Button));
  QPainter painter(&grown);
  painter.drawImage(0, 0, canvas_);
  canvas_ = grown;
}

void CanvasWidget::Paint(const DrawOperation& operation) {
  QPainter& painter = Painter();
  pen_ = UINT32_MAX;  // these operations set pens of their own
  using Kind = DrawOperation::Kind;
  switch (operation.kind) {
    case Kind::Text:
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(ToQRect(operation.rect), Qt::AlignLeft | Qt::AlignVCenter, ToQt(operation.text));
      break;
    case Kind::Clip:
      painter.setClipping(false);
      painter.fillRect(ToQRect(operation.rect), palette().color(QPalette::Button));
      clip_ = ToQRect(operation.rect);
      break;
    case Kind::Polygon:
      if (operation.points.size() < 2) break;
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.setBrush(palette().color(QPalette::Base));
      painter.drawPolygon(ToQPolygon(operation.points));
      painter.setBrush(Qt::NoBrush);
      break;
    case Kind::Dimension:
      if (operation.points.size() != 2) break;
      PaintDimension(painter, QPoint(operation.points[0].x, operation.points[0].y),
                     QPoint(operation.points[1].x, operation.points[1].y));
      break;
    case Kind::Edge:
      PaintEdge(painter, canvas_.rect(), operation.sunken);
      break;
    case Kind::NamedPicture:
      if (operation.points.empty()) break;
      PaintNamedPicture(painter, operation.points[0].x, operation.points[0].y, operation.text);
      break;
  }
}

void CanvasWidget::PaintPicture(const resources::Bitmap& picture, const RECT& rect) {
  QImage image = ToQImage(picture);
  if (image.isNull() || rect.right <= rect.left || rect.bottom <= rect.top) return;
  Painter().drawImage(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), image);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  EndPainting();
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

bool CanvasWidget::IsPlainWindow() const {
  return GetDlgCtrlID(control_) == 0 && !IsDialog(control_) && ControlKindOf(control_) == resources::ControlKind::Static;
}

void CanvasWidget::Clicked(int y, bool twice) {
  if (IsPlainWindow()) return;  // its procedure hears the buttons themselves
  resources::ControlKind kind = ControlKindOf(control_);
  if (kind == resources::ControlKind::OwnerDrawButton) {
    PostUserInput(UserInput(UserInput::Kind::Click, control_));
    return;
  }
  int height = static_cast<int>(SendMessage(control_, kind == resources::ControlKind::ListBox ? LB_GETITEMHEIGHT : CB_GETITEMHEIGHT, 0, 0));
  int top = kind == resources::ControlKind::ListBox ? static_cast<int>(SendMessage(control_, LB_GETTOPINDEX, 0, 0)) : 0;
  UserInput input{twice ? UserInput::Kind::DoubleClick : UserInput::Kind::Select, control_};
  input.index = top + y / (height > 0 ? height : 16);
  PostUserInput(input);
}

namespace {
LPARAM PointOf(QMouseEvent* event) {
  return MAKELPARAM(static_cast<unsigned>(static_cast<int>(event->position().x())) & 0xFFFF,
                    static_cast<unsigned>(static_cast<int>(event->position().y())) & 0xFFFF);
}
}  // namespace

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (IsPlainWindow()) PostMessage(control_, WM_LBUTTONDOWN, 0, PointOf(event));
  Clicked(static_cast<int>(event->position().y()), false);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  if (IsPlainWindow()) PostMessage(control_, WM_MOUSEMOVE, (event->buttons() & Qt::LeftButton) ? 1 : 0, PointOf(event));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && IsPlainWindow()) PostMessage(control_, WM_LBUTTONUP, 0, PointOf(event));
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  if (!IsPlainWindow()) return;
  int turn = event->angleDelta().y();
  QPointF at = event->position();
  PostMessage(control_, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(turn))) << 16,
              MAKELPARAM(static_cast<unsigned>(static_cast<int>(at.x())) & 0xFFFF,
                         static_cast<unsigned>(static_cast<int>(at.y())) & 0xFFFF));
}

// Qt sends this in place of the second press, so a Select from the first press has already been
// posted when the DoubleClick follows.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Clicked(static_cast<int>(event->position().y()), true);
}

}  // namespace ui::qt
