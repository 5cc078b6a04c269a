#include "platform/ui/qt/widget_mirror.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWindow>

#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt/canvas_widget.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/system_palette.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui::qt {
namespace {

using detail::Window;
using detail::WindowKind;
using detail::WindowPtr;
using resources::ControlKind;

// Dynamic property in which EnsureEntry stores the window handle as a quintptr. WindowOf reads it
// back, so both must use the same name and type.
constexpr const char* kHandleProperty = "tes_hwnd";

// Stored in Entry::kind, where 0 means nothing was made yet, so the values start at 1. Update
// picks its static_cast by this value, so a value must stay tied to the widget class that
// MakeWidget creates for it.
enum Made { kTopLevel = 1, kDialog, kLabel, kGroup, kPush, kCheck, kRadio, kCanvas, kLine, kMultiline, kList,
            kCombo, kScroll, kProgress, kToolbar };

// List items with tab characters laid out at the list's tab stops (dialog
// units; none: every 32).
class TabDelegate : public QStyledItemDelegate {
 public:
  // base_x is the dialog's horizontal base unit in pixels; four dialog units make one base unit.
  TabDelegate(QObject* parent, int base_x) : QStyledItemDelegate(parent), base_x_(base_x) {}
  void SetStops(std::vector<int> stops) { stops_ = std::move(stops); }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QString text = index.data().toString();
    // Text without tabs takes the standard path, so just the tabbed rows are laid out by hand.
    if (!text.contains('\t')) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // The style draws the row with its text removed, which keeps the normal background and
    // selection look; the text parts are then painted over it.
    plain.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                           : option.palette.text().color());
    QStringList parts = text.split('\t');
    int x = option.rect.left() + 2;
    for (int i = 0; i < parts.size(); ++i) {
      // Positions are measured from the text's left edge, 2 pixels inside the row. With the row at
      // 0, a first part 10 pixels wide, base_x_ 6 and no stops, x is 12, used is 10, the stop is
      // 48 and the second part starts at 50.
      if (i > 0) x = option.rect.left() + 2 + StopPixels(i - 1, x - option.rect.left() - 2);
      painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
      x += option.fontMetrics.horizontalAdvance(parts[i]);
    }
  }

 private:
  // The pixel offset of tab number n (the first stop past used pixels).
  int StopPixels(int n, int used) const {
    // Converts dialog units to pixels: 32 units at base_x_ 6 give 48.
    auto pixels = [&](int units) { return units * base_x_ / 4; };
    // With several stops, tab n goes to stop n, but at least 2 pixels past the text before it so
    // that parts never overlap. Stops 40 and 80 at base_x_ 6 lie at 60 and 120; if 70 pixels are
    // used, tab 0 lands at 72.
    if (stops_.size() > 1 && n < static_cast<int>(stops_.size())) return std::max(pixels(stops_[n]), used + 2);
    // A single stop is a repeating interval. Tabs beyond the end of a longer list fall back to the
    // interval of 32 units.
    int every = pixels(stops_.size() == 1 ? stops_[0] : 32);
    // Keeps the division below from dividing by zero when a stop or the base unit is 0.
    if (every <= 0) every = 32;
    // Rounds up to the next multiple, strictly past used: with an interval of 48, both 48 and 50
    // used pixels give 96.
    return (used / every + 1) * every;
  }
  std::vector<int> stops_;
  int base_x_;
};

// The rows of a list box as Qt asks for them: only those it shows are
// read, so a list whose owner supplies a million rows costs a screenful.
// The window system keeps the rows (its items, or the owner's).
class ListRows : public QAbstractListModel {
 public:
  ListRows(HWND handle, QObject* parent) : QAbstractListModel(parent), handle_(handle) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return ToQt(detail::ItemText(detail::Find(handle_), index.row()));
  }
  // The window's rows changed; it has count of them now.
  void Refresh(int count) {
    if (count != count_) {
      beginResetModel();
      count_ = count;
      endResetModel();
    } else if (count_ > 0) {
      emit dataChanged(index(0), index(count_ - 1));
    }
  }

 private:
  HWND handle_;
  int count_ = 0;
};

// The window kind decides first, then owner drawing, and the control kind last, so an owner-drawn
// control of whatever kind gets a canvas. A control kind the switch does not list becomes a label.
Made KindToMake(const Window& w) {
  if (w.kind == WindowKind::TopLevel) return kTopLevel;
  if (w.kind == WindowKind::Dialog) return kDialog;
  if (detail::IsOwnerDrawn(w)) return kCanvas;
  switch (w.control_kind) {
    case ControlKind::Static: return kLabel;
    case ControlKind::GroupBox: return kGroup;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: return kPush;
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox: return kCheck;
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: return kRadio;
    case ControlKind::OwnerDrawButton:
    case ControlKind::Icon: return kCanvas;
    case ControlKind::Edit: return (w.style & resources::kMultiline) != 0 ? kMultiline : kLine;
    case ControlKind::ListBox: return kList;
    case ControlKind::ComboBox: return kCombo;
    case ControlKind::HorzScrollBar:
    case ControlKind::VertScrollBar: return kScroll;
    case ControlKind::ProgressBar: return kProgress;
    case ControlKind::Toolbar: return kToolbar;
  }
  return kLabel;
}

// The dialog that holds a control (for its font and base units).
WindowPtr DialogOf(const WindowPtr& w) {
  // Climbs until something other than a control is found. The result can be a top-level window, or
  // null when the chain breaks, so callers check for both.
  WindowPtr d = w;
  while (d && d->kind == WindowKind::Control) d = detail::Find(d->parent);
  return d;
}

// Maps a slider action to the scroll code a dialog expects, or -1 for an action that has none and
// must not be posted.
int ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
  }
}

// Only queues the input. The records change when the queue is worked off, so nothing here may
// count on the widget's new state being in them already.
void Post(UserInput::Kind kind, HWND target, int index = 0, int code = 0, std::string text = {}) {
  UserInput input(kind, target);
  input.text = std::move(text);
  input.index = index;
  input.code = code;
  PostUserInput(std::move(input));
}

QWidget* MakeWidget(Made made, HWND handle, const WindowPtr& w, QWidget* parent, const Mirror* mirror) {
  switch (made) {
    case kTopLevel: {
      // What is drawn into a top-level or child window (the host's view in
      // its frame) with the drawing API shows on it.
      if (w->child && parent != nullptr) return new CanvasWidget(handle, parent);
      auto* window = new CanvasWidget(handle, nullptr);
      window->setWindowFlags(Qt::Window);
      return window;
    }
    case kDialog: {
      auto* dialog = parent != nullptr && w->child ? new QWidget(parent) : new QWidget(parent, Qt::Dialog);
      return dialog;
    }
    case kLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      return label;
    }
    case kGroup: return new QGroupBox(parent);
    case kPush: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked, [handle] { Post(UserInput::Kind::Click, handle); });
      return button;
    }
    case kCheck:
    case kRadio: {
      QAbstractButton* button = made == kCheck ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                               : static_cast<QAbstractButton*>(new QRadioButton(parent));
      button->setAutoExclusive(false);
      // The window system decides the check: the widget shows its answer.
      QObject::connect(button, &QAbstractButton::clicked, [handle, button] {
        button->setChecked(SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED);
        Post(UserInput::Kind::Click, handle);
      });
      return button;
    }
    case kCanvas: return new CanvasWidget(handle, parent);
    case kLine: {
      auto* edit = new QLineEdit(parent);
      QObject::connect(edit, &QLineEdit::textEdited,
                       [handle](const QString& text) { Post(UserInput::Kind::Type, handle, 0, 0, FromQt(text)); });
      return edit;
    }
    case kMultiline: {
      auto* edit = new QPlainTextEdit(parent);
      QObject::connect(edit, &QPlainTextEdit::textChanged, [handle, edit, mirror] {
        if (!mirror->Syncing()) Post(UserInput::Kind::Type, handle, 0, 0, FromQt(edit->toPlainText()));
      });
      return edit;
    }
    case kList: {
      auto* list = new QListView(parent);
      list->setUniformItemSizes(true);  // no row is measured but the first
      list->setModel(new ListRows(handle, list));
      WindowPtr d = DialogOf(w);
      list->setItemDelegate(new TabDelegate(list, d ? d->base_x : 6));
      QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged,
                       [handle, mirror](const QModelIndex& current, const QModelIndex&) {
                         if (mirror->Syncing() || !current.isValid()) return;
                         Post(UserInput::Kind::Select, handle, current.row());
                       });
      QObject::connect(list, &QListView::doubleClicked, [handle](const QModelIndex& index) {
        Post(UserInput::Kind::DoubleClick, handle, index.row());
      });
      return list;
    }
    case kCombo: {
      auto* combo = new QComboBox(parent);
      combo->setEditable((w->style & resources::kDropDownList) == 0);
      combo->setInsertPolicy(QComboBox::NoInsert);
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                       [handle](int index) { Post(UserInput::Kind::Select, handle, index); });
      if (combo->lineEdit() != nullptr) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                         [handle](const QString& text) { Post(UserInput::Kind::Type, handle, 0, 0, FromQt(text)); });
      }
      return combo;
    }
    case kScroll: {
      auto* bar = new QScrollBar(w->control_kind == ControlKind::HorzScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
      bar->setSingleStep(1);
      QObject::connect(bar, &QAbstractSlider::actionTriggered, [handle, bar](int action) {
        if (action == QAbstractSlider::SliderMove) {
          Post(UserInput::Kind::Scroll, handle, bar->sliderPosition(), SB_THUMBTRACK);
          return;
        }
        int code = ScrollCode(action);
        // The dialog moves the thumb (or not) in answer to the request.
        bar->setSliderPosition(GetScrollPos(handle, SB_CTL));
        if (code >= 0) Post(UserInput::Kind::Scroll, handle, 0, code);
      });
      QObject::connect(bar, &QAbstractSlider::sliderReleased, [handle, bar] {
        Post(UserInput::Kind::Scroll, handle, bar->sliderPosition(), SB_THUMBPOSITION);
        Post(UserInput::Kind::Scroll, handle, 0, SB_ENDSCROLL);
      });
      return bar;
    }
    case kProgress: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      return bar;
    }
    case kToolbar: return new QToolBar(parent);
  }
  return new QWidget(parent);
}

template <typename T>
void SetIfDifferent(T current, T wanted, const std::function<void(T)>& set) {
  if (current != wanted) set(wanted);
}

std::vector<std::string> ItemTexts(const Window& w) {
  std::vector<std::string> texts;
  texts.reserve(w.items.size());
  for (const detail::ListItem& item : w.items) texts.push_back(item.text);
  return texts;
}

// Image index of the toolbar's strips (TB_ADDBITMAP), or a null image.
QImage ToolImage(const Window& w, int index) {
  // Searches from the last strip back to the first, so the first strip whose starting index is not
  // above index holds the image. With strips starting at 0 and 5, index 7 is image 2 of the second
  // strip, at x 32 for images 16 wide.
  for (std::size_t i = w.tool_strips.size(); i-- > 0;) {
    if (index < w.tool_bitmap_first[i]) continue;
    const resources::Bitmap& strip = w.tool_strips[i];
    int x = (index - w.tool_bitmap_first[i]) * w.tool_image_width;
    // A strip without pixels, or an image that would run past its right edge, gives a null image,
    // and the caller shows text instead.
    if (strip.pixels.empty() || x + w.tool_image_width > strip.width) return QImage();
    return ToQImage(strip).copy(x, 0, w.tool_image_width, std::min(w.tool_image_height, strip.height));
  }
  return QImage();
}

// The widget of the control a label leads to: the next one after it in
// its dialog that can take the focus (as the dialog manager's mnemonics go).
QWidget* BuddyOf(const Window& label, const Mirror& mirror) {
  bool after = false;
  for (HWND sibling : ChildWindows(label.parent)) {
    if (sibling == label.handle) {
      after = true;
      continue;
    }
    WindowPtr c = detail::Find(sibling);
    if (!after || !c || c->kind != WindowKind::Control) continue;
    switch (c->control_kind) {
      case ControlKind::Static:
      case ControlKind::Icon:
      case ControlKind::GroupBox:
      case ControlKind::ProgressBar:
      case ControlKind::Toolbar: continue;
      default: return mirror.WidgetOf(sibling);
    }
  }
  return nullptr;
}

// Rebuilds the bar only when its description changes. shown keeps that description from one call
// to the next; a button with command 40, state 4, style 0 and image 2 reads "40:4:0:2". Comparing
// first avoids replacing buttons under the user's pointer on every Sync.
void UpdateToolbar(HWND handle, QToolBar* bar, const Window& w, std::vector<std::string>* shown) {
  std::vector<std::string> wanted = {"strips " + std::to_string(w.tool_strips.size())};
  for (const TBBUTTON& b : w.tool_buttons) {
    wanted.push_back(std::to_string(b.idCommand) + ":" + std::to_string(b.fsState) + ":" + std::to_string(b.fsStyle) +
                     ":" + std::to_string(b.iBitmap));
  }
  if (wanted == *shown) return;
  *shown = wanted;
  bar->clear();
  bar->setIconSize(QSize(w.tool_image_width, w.tool_image_height));
  for (const TBBUTTON& b : w.tool_buttons) {
    if ((b.fsStyle & TBSTYLE_SEP) != 0) {
      bar->addSeparator();
      continue;
    }
    int command = b.idCommand;
    QString tip = ToQt(ToolTipText(handle, command));
    QAction* action = bar->addAction(tip.isEmpty() ? QString::number(command) : tip.left(12));
    QImage image = ToolImage(w, b.iBitmap);
    // Without an image the button shows the start of its tooltip instead.
    if (!image.isNull()) action->setIcon(QIcon(QPixmap::fromImage(image)));
    action->setToolTip(tip);
    action->setEnabled((b.fsState & TBSTATE_ENABLED) != 0);
    action->setVisible((b.fsState & TBSTATE_HIDDEN) == 0);
    // This must precede setChecked, because a checked state has no effect on an action that is not
    // checkable.
    action->setCheckable((b.fsStyle & TBSTYLE_CHECK) != 0);
    action->setChecked((b.fsState & TBSTATE_CHECKED) != 0);
    action->setData(command);
    // Fixed sizes apply only when the record gives a button width; otherwise Qt chooses the size.
    if (QWidget* button = bar->widgetForAction(action); button != nullptr && w.tool_button_width > 0) {
      button->setFixedSize(w.tool_button_width, w.tool_button_height);
    }
    // triggered comes from the user's use of the button and not from setChecked above, so building
    // the bar posts nothing.
    QObject::connect(action, &QAction::triggered, [handle, command] { Post(UserInput::Kind::Toolbar, handle, 0, command); });
  }
  // The buttons are placed now, not on the next round of Qt's events: a
  // picture taken at once shows them.
  if (bar->layout() != nullptr) bar->layout()->activate();
}

}  // namespace

void KeepAbove(QWidget* window, QWidget* owner) {
  if (window == nullptr || owner == nullptr) return;
  // windowHandle() is null until the native window exists. Asking for winId creates it, here for
  // the window and below for the owner's top-level widget.
  window->winId();
  owner->window()->winId();
  if (window->windowHandle() != nullptr) window->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

void CentreOn(QWidget* window, QWidget* owner) {
  if (window == nullptr || owner == nullptr) return;
  window->adjustSize();
  QRect around = owner->window()->frameGeometry();
  QPoint corner = around.center() - QPoint(window->width() / 2, window->height() / 2);
  window->move(std::max(0, corner.x()), std::max(0, corner.y()));
}

QFont Mirror::DialogFont(const std::string& family, int points) {
  // A size of 0 or less falls back to 8 points, since QFont needs a positive size.
  QFont font(ToQt(family), points > 0 ? points : 8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

HWND Mirror::WindowOf(const QObject* object) {
  for (; object != nullptr; object = object->parent()) {
    // The property is tested before the window check below, so a mirrored dialog yields its own
    // handle although it is a window itself.
    QVariant value = object->property(kHandleProperty);
    if (value.isValid()) return reinterpret_cast<HWND>(value.value<quintptr>());
    // A window of Qt's own (a message box over a dialog) is not the dialog's.
    if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) return nullptr;
  }
  return nullptr;
}

QWidget* Mirror::WidgetOf(HWND window) const {
  auto it = entries_.find(window);
  // The pointer is a QPointer, so the result is also null when Qt has deleted the widget while the
  // entry still exists.
  return it != entries_.end() ? it->second.widget.data() : nullptr;
}

// Returns the entry with a live widget, making it and its missing parents first. Gives null when
// the window or a needed parent has no record. The entry stays at its address while others are
// added, because std::map does not move its elements.
Mirror::Entry* Mirror::EnsureEntry(HWND window) {
  WindowPtr w = detail::Find(window);
  if (!w) return nullptr;
  auto it = entries_.find(window);
  // An entry whose widget was deleted, for example together with its Qt parent, counts as missing
  // and gets a new widget.
  if (it != entries_.end() && it->second.widget) return &it->second;
  QWidget* parent = nullptr;
  if (w->kind == WindowKind::Control || w->child) {
    // Recursion makes the parent first, so the order in which windows are listed does not matter.
    Entry* p = EnsureEntry(w->parent);
    if (p == nullptr) return nullptr;
    parent = p->widget;
  }
  Made made = KindToMake(*w);
  QWidget* widget = MakeWidget(made, window, w, parent, this);
  if (w->kind == WindowKind::Dialog && !w->child && w->parent != nullptr) {
    // An owned dialog stays above its owner, but is no Qt child of it: a
    // modal dialog disables its owner, and must not be disabled with it.
    if (Entry* owner = EnsureEntry(w->parent)) KeepAbove(widget, owner->widget);
  }
  widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
  WindowPtr d = DialogOf(w);
  if (d && d->kind == WindowKind::Dialog) widget->setFont(DialogFont(d->font, d->font_points));
  Entry& entry = entries_[window];
  // Resets the cached items, tab stops, buttons and pushed look. The new widget is empty, and
  // stale caches would make Update believe that it already shows them.
  entry = Entry{};
  entry.widget = widget;
  entry.kind = made;
  return &entry;
}

void Mirror::Update(HWND handle, Entry& entry) {
  WindowPtr w = detail::Find(handle);
  QWidget* widget = entry.widget;
  if (!w || widget == nullptr) return;
  const RECT& r = w->rect;
  QRect geometry(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0));
  if (entry.kind == kCombo) {
    // A combo box's height in the template includes its drop-down list.
    geometry.setHeight(std::min(geometry.height(), widget->sizeHint().height()));
  }
  if ((entry.kind == kTopLevel || entry.kind == kDialog) && !w->child) {
    if (widget->geometry() != geometry) {
      widget->move(geometry.topLeft());
      widget->resize(geometry.size());
    }
  } else if (widget->geometry() != geometry) {
    widget->setGeometry(geometry);
  }
  if (widget->isEnabled() != w->enabled) widget->setEnabled(w->enabled);
  QString text = ToQt(w->text);
  switch (entry.kind) {
    case kTopLevel:
    case kDialog:
      if (widget->windowTitle() != text) widget->setWindowTitle(text);
      break;
    case kLabel: {
      auto* label = static_cast<QLabel*>(widget);
      if (label->text() != text) label->setText(text);
      // A mnemonic shows underlined on the label of the control it leads to.
      QWidget* buddy = text.contains('&') ? BuddyOf(*w, *this) : nullptr;
      if (label->buddy() != buddy) label->setBuddy(buddy);
      Qt::Alignment align = (w->style & resources::kAlignRight) != 0    ? Qt::AlignRight
                            : (w->style & resources::kAlignCenter) != 0 ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
      label->setAlignment(align | Qt::AlignTop);
      break;
    }
    case kGroup: {
      auto* group = static_cast<QGroupBox*>(widget);
      if (group->title() != text) group->setTitle(text);
      break;
    }
    case kPush: {
      auto* button = static_cast<QPushButton*>(widget);
      if (button->text() != text) button->setText(text);
      button->setDefault(w->control_kind == ControlKind::DefPushButton);
      // BM_SETSTATE's look; the user's own press is left alone.
      if (entry.pushed != w->pushed) {
        entry.pushed = w->pushed;
        button->setDown(w->pushed);
      }
      break;
    }
    case kCheck:
    case kRadio: {
      auto* button = static_cast<QAbstractButton*>(widget);
      if (button->text() != text) button->setText(text);
      if (button->isChecked() != (w->check == BST_CHECKED)) button->setChecked(w->check == BST_CHECKED);
      break;
    }
    case kLine: {
      auto* edit = static_cast<QLineEdit*>(widget);
      if (PendingUserInputs(handle) == 0 && edit->text() != text) edit->setText(text);
      edit->setReadOnly((w->style & resources::kReadOnly) != 0);
      if (edit->maxLength() != std::min(w->text_limit, 32767)) edit->setMaxLength(std::min(w->text_limit, 32767));
      break;
    }
    case kMultiline: {
      auto* edit = static_cast<QPlainTextEdit*>(widget);
      if (PendingUserInputs(handle) == 0 && edit->toPlainText() != text) edit->setPlainText(text);
      edit->setReadOnly((w->style & resources::kReadOnly) != 0);
      break;
    }
    case kList: {
      auto* list = static_cast<QListView*>(widget);
      auto* rows = static_cast<ListRows*>(list->model());
      // Held items are compared by their texts, the owner's rows by the
      // count of their changes (their texts are read only when shown).
      std::vector<std::string> items = w->owner_rows ? std::vector<std::string>() : ItemTexts(*w);
      bool changed = w->owner_rows ? !entry.owner_rows || entry.rows_version != w->rows_version : items != entry.items;
      if (changed) {
        rows->Refresh(detail::ItemCount(*w));
        entry.items = std::move(items);
        entry.owner_rows = w->owner_rows;
        entry.rows_version = w->rows_version;
      }
      if (w->tab_stops != entry.tab_stops) {
        static_cast<TabDelegate*>(list->itemDelegate())->SetStops(w->tab_stops);
        entry.tab_stops = w->tab_stops;
        list->viewport()->update();
      }
      int current = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
      if (PendingUserInputs(handle) == 0 && current != w->selection) {
        QModelIndex wanted = w->selection >= 0 ? rows->index(w->selection) : QModelIndex();
        list->setCurrentIndex(wanted);
        if (wanted.isValid()) list->scrollTo(wanted);
      }
      break;
    }
    case kCombo: {
      auto* combo = static_cast<QComboBox*>(widget);
      std::vector<std::string> items = ItemTexts(*w);
      if (items != entry.items) {
        combo->clear();
        for (const std::string& item : items) combo->addItem(ToQt(item));
        entry.items = std::move(items);
      }
      if (PendingUserInputs(handle) == 0) {
        if (combo->currentIndex() != w->selection) combo->setCurrentIndex(w->selection);
        if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
      }
      break;
    }
    case kScroll: {
      auto* bar = static_cast<QScrollBar*>(widget);
      const detail::ScrollState& s = w->bars[SB_CTL];
      int low = std::min(s.minimum, s.maximum), high = std::max(s.minimum, s.maximum);
      if (bar->minimum() != low || bar->maximum() != high) bar->setRange(low, high);
      bar->setPageStep(std::max(1, (high - low) / 10));
      if (!bar->isSliderDown() && PendingUserInputs(handle) == 0 && bar->value() != s.position) bar->setValue(s.position);
      break;
    }
    case kProgress: {
      auto* bar = static_cast<QProgressBar*>(widget);
      int high = std::max(w->progress_minimum, w->progress_maximum);
      if (bar->minimum() != w->progress_minimum || bar->maximum() != high) bar->setRange(w->progress_minimum, high);
      if (bar->value() != w->progress_position) bar->setValue(w->progress_position);
      break;
    }
    case kToolbar: UpdateToolbar(handle, static_cast<QToolBar*>(widget), *w, &entry.tool_buttons); break;
    default: break;
  }
  // Shown last, when the widget holds what it shows.
  bool visible = w->visible;
  if (widget->isHidden() == visible) {
    widget->setVisible(visible);
    // A dialog comes up above the windows there are, its owner's too.
    if (visible && entry.kind == kDialog && !w->child) {
      widget->raise();
      widget->activateWindow();
    }
  }
}

void Mirror::Sync() {
  // Stays set until the focus has been moved, so the signals caused by the whole pass are ignored.
  syncing_ = true;
  // Widgets of windows that went.
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Deleting a parent widget also deletes its Qt children. Their entries then hold a null
    // pointer, are removed here as well, and deleting null does nothing.
    if (!detail::Find(it->first) || !it->second.widget) {
      // Deleted at once: Sync never runs inside a handler of Qt's events.
      delete it->second.widget.data();
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<WindowPtr> all = detail::AllWindows();
  for (const WindowPtr& w : all) EnsureEntry(w->handle);
  for (const WindowPtr& w : all) {
    // EnsureEntry makes no entry when a parent is missing, so the lookup can fail and the window
    // is left out of this pass.
    auto it = entries_.find(w->handle);
    if (it != entries_.end()) Update(w->handle, it->second);
  }
  SyncFocus();
  syncing_ = false;
}

void Mirror::SyncFocus() {
  // The user's own focus changes and keys are on their way: they decide.
  if (PendingUserInputs(nullptr) != 0) return;
  QWidget* widget = WidgetOf(GetFocus());
  // A hidden widget cannot take the focus now; a later Sync tries again once it is visible.
  if (widget == nullptr || widget->hasFocus() || !widget->isVisible()) return;
  widget->setFocus(Qt::OtherFocusReason);
}

void Mirror::Forget(HWND window) {
  auto it = entries_.find(window);
  if (it == entries_.end()) return;
  // The entry goes before the widget, so a lookup made while the widget is being destroyed no
  // longer finds it. Widgets inside it die with it, and the next Sync clears their entries.
  QPointer<QWidget> widget = it->second.widget;
  entries_.erase(it);
  delete widget.data();
}

CanvasWidget* Mirror::CanvasOf(HWND window) {
  if (WidgetOf(window) == nullptr) {
    syncing_ = true;
    if (Entry* entry = EnsureEntry(window)) Update(window, *entry);
    syncing_ = false;
  }
  return dynamic_cast<CanvasWidget*>(WidgetOf(window));
}

void Mirror::Draw(HWND window, const DrawOperation& operation) {
  if (CanvasWidget* canvas = CanvasOf(window)) canvas->Paint(operation);
}

void Mirror::DrawPicture(HWND window, const resources::Bitmap& picture, const RECT& rect) {
  if (CanvasWidget* canvas = CanvasOf(window)) canvas->PaintPicture(picture, rect);
}

}  // namespace ui::qt
