#include "platform/ui/qt/canvas_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace ui::qt {
namespace {

bool ReadRect(const char* text, QRect* rect) {
  int l = 0, t = 0, r = 0, b = 0;
  if (std::sscanf(text, "%d,%d,%d,%d", &l, &t, &r, &b) != 4) return false;
  *rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  return true;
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

}  // namespace

CanvasWidget::CanvasWidget(HWND control, QWidget* parent) : QWidget(parent), control_(control) {
  setFocusPolicy(Qt::StrongFocus);
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  if (canvas_.size() == size()) return;
  QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  grown.fill(palette().color(QPalette::Button));
  QPainter painter(&grown);
  painter.drawImage(0, 0, canvas_);
  canvas_ = grown;
}

void CanvasWidget::Paint(const std::string& operation) {
  if (canvas_.size() != size()) resizeEvent(nullptr);
  QPainter painter(&canvas_);
  QRect rect;
  char name[256] = "";
  int x = 0, y = 0;
  unsigned r = 0, g = 0, b = 0;
  if (operation.rfind("fill ", 0) == 0) {
    std::size_t hash = operation.find(" #");
    if (hash == std::string::npos || !ReadRect(operation.c_str() + 5, &rect)) return;
    if (std::sscanf(operation.c_str() + hash + 2, "%2x%2x%2x", &r, &g, &b) != 3) return;
    painter.fillRect(rect, QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
  } else if (operation.rfind("line ", 0) == 0) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(operation.c_str() + 5, "%d,%d,%d,%d #%2x%2x%2x", &x1, &y1, &x2, &y2, &r, &g, &b) != 7) return;
    painter.setPen(QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
    painter.drawLine(x1, y1, x2, y2);
  } else if (operation.rfind("text \"", 0) == 0) {
    std::size_t end = operation.rfind("\" in ");
    if (end == std::string::npos || end < 6 || !ReadRect(operation.c_str() + end + 5, &rect)) return;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, ToQt(operation.substr(6, end - 6)));
  } else if (std::sscanf(operation.c_str(), "icon %255s at %d,%d", name, &x, &y) == 3 ||
             std::sscanf(operation.c_str(), "bitmap %255s at %d,%d", name, &x, &y) == 3) {
    PaintNamedPicture(painter, x, y, name);
  } else {
    return;
  }
  update();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

void CanvasWidget::Clicked(int y, bool twice) {
  if (GetDlgCtrlID(control_) == 0 && !IsDialog(control_) && ControlKindOf(control_) == resources::ControlKind::Static) {
    return;  // a top-level window: its procedure has no use for clicks here
  }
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

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Clicked(static_cast<int>(event->position().y()), false);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Clicked(static_cast<int>(event->position().y()), true);
}

}  // namespace ui::qt
