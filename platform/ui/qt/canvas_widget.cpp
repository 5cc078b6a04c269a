#include "platform/ui/qt/canvas_widget.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPolygon>
#include <cstdio>

#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/system_palette.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace ui::qt {
namespace {

bool ReadRect(const char* text, QRect* rect) {
  int l = 0, t = 0, r = 0, b = 0;
  if (std::sscanf(text, "%d,%d,%d,%d", &l, &t, &r, &b) != 4) return false;
  *rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  return true;
}

// The "x,y" points of text, in order.
QPolygon ReadPoints(const char* text) {
  QPolygon points;
  int x = 0, y = 0, used = 0;
  while (std::sscanf(text, " %d,%d%n", &x, &y, &used) == 2) {
    points << QPoint(x, y);
    text += used;
  }
  return points;
}

// A picture that is not among the module's resources: a framed tile with
// the first letters of its name, so that where it goes stays visible.
void PaintNamedPicture(QPainter& painter, int x, int y, const std::string& name) {
  QRect tile(x, y, 32, 32);
  painter.fillRect(tile, QColor(255, 255, 255));
  painter.setPen(QColor(0, 0, 128));
  painter.drawRect(tile.adjusted(0, 0, -1, -1));
  painter.drawText(tile, Qt::AlignCenter, ToQt(name.substr(0, 4)));
}

// A dimension mark: the line with an arrow head at each end.
void PaintDimension(QPainter& painter, QPoint from, QPoint to) {
  painter.setPen(QColor(0, 0, 160));
  painter.drawLine(from, to);
  QLineF line(from, to);
  if (line.length() < 1) return;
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
  Painter().fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), ColourOf(color));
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

void CanvasWidget::Paint(const std::string& operation) {
  QPainter& painter = Painter();
  pen_ = UINT32_MAX;  // the operations of text set pens of their own
  if (!PaintShape(painter, operation)) PaintMark(painter, operation);
}

bool CanvasWidget::PaintShape(QPainter& painter, const std::string& operation) {
  QRect rect;
  unsigned r = 0, g = 0, b = 0;
  if (operation.rfind("fill ", 0) == 0) {
    std::size_t hash = operation.find(" #");
    if (hash == std::string::npos || !ReadRect(operation.c_str() + 5, &rect)) return false;
    if (std::sscanf(operation.c_str() + hash + 2, "%2x%2x%2x", &r, &g, &b) != 3) return false;
    painter.fillRect(rect, QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
  } else if (operation.rfind("line ", 0) == 0) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(operation.c_str() + 5, "%d,%d,%d,%d #%2x%2x%2x", &x1, &y1, &x2, &y2, &r, &g, &b) != 7) return false;
    painter.setPen(QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
    painter.drawLine(x1, y1, x2, y2);
  } else if (operation.rfind("clip ", 0) == 0) {
    // A picture begins: its area is cleared, and what follows stays inside it.
    if (!ReadRect(operation.c_str() + 5, &rect)) return false;
    painter.setClipping(false);
    painter.fillRect(rect, palette().color(QPalette::Button));
    clip_ = rect;
  } else if (operation.rfind("polygon ", 0) == 0) {
    // "polygon NAME x,y x,y ...": an outline filled as a solid part.
    std::size_t points = operation.find(' ', 8);
    QPolygon outline = points == std::string::npos ? QPolygon() : ReadPoints(operation.c_str() + points);
    if (outline.size() < 2) return false;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawPolygon(outline);
    painter.setBrush(Qt::NoBrush);
  } else {
    return false;
  }
  return true;
}

bool CanvasWidget::PaintMark(QPainter& painter, const std::string& operation) {
  QRect rect;
  char name[256] = "";
  int x = 0, y = 0;
  if (operation.rfind("text \"", 0) == 0) {
    std::size_t end = operation.rfind("\" in ");
    if (end == std::string::npos || end < 6 || !ReadRect(operation.c_str() + end + 5, &rect)) return false;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, ToQt(operation.substr(6, end - 6)));
  } else if (operation.rfind("dimension ", 0) == 0) {
    QPolygon ends = ReadPoints(operation.c_str() + 10);
    if (ends.size() != 2) return false;
    PaintDimension(painter, ends[0], ends[1]);
  } else if (operation == "edge sunken" || operation == "edge raised") {
    PaintEdge(painter, canvas_.rect(), operation == "edge sunken");
  } else if (std::sscanf(operation.c_str(), "icon %255s at %d,%d", name, &x, &y) == 3 ||
             std::sscanf(operation.c_str(), "bitmap %255s at %d,%d", name, &x, &y) == 3) {
    PaintNamedPicture(painter, x, y, name);
  } else {
    return false;
  }
  return true;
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

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Clicked(static_cast<int>(event->position().y()), true);
}

}  // namespace ui::qt
