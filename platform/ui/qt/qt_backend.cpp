#include "platform/ui/qt/qt_backend.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/ui/dialog.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt/canvas_widget.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/system_palette.h"
#include "platform/ui/save_as.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui::qt {
namespace {

// Pump rounds closer together than this share one round of Qt's events.
constexpr uint64_t kRoundSpacingMs = 5;
// The longest one wait for input sleeps before the window system looks again.
constexpr int kLongestWaitMs = 100;

// A steady clock, so setting the system time cannot disturb the spacing of the pump rounds.
uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct ButtonOfResult {
  int result;
  QMessageBox::StandardButton button;
};
// Read in both directions: ButtonOf to build a box, ResultOf to translate the answer. A button
// missing here would be shown as OK and answered as 0.
constexpr ButtonOfResult kBoxButtons[] = {
    {IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry},   {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
};

QMessageBox::StandardButton ButtonOf(int result) {
  for (const ButtonOfResult& b : kBoxButtons) {
    if (b.result == result) return b.button;
  }
  return QMessageBox::Ok;
}

int ResultOf(QMessageBox::StandardButton button) {
  for (const ButtonOfResult& b : kBoxButtons) {
    if (b.button == button) return b.result;
  }
  return 0;
}

QMessageBox::Icon IconOf(unsigned flags) {
  // The icon is a number within the flags, not a bit of its own, so the field is masked out and
  // compared whole.
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The X display named by DISPLAY must answer, as Qt ends the process when
// it cannot reach one (Wayland and Qt's offscreen platform are trusted).
bool DisplayAnswers(std::string* error) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && std::strcmp(platform, "offscreen") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  // Without a DISPLAY there is nothing to test here, and the choice of platform is left to Qt.
  if (display == nullptr || *display == '\0') return true;
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  // xcb_connect returns an object even when it fails, so success must be asked for separately, and
  // the object is released in both cases.
  bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!answers) *error = std::string("the display ") + display + " does not answer";
  return answers;
}

// Qt's own messages go to the debug log (TESOUT_DEBUG=1); fatal ones to stderr.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const char* debug = std::getenv("TESOUT_DEBUG");
  // Fatal messages are printed regardless of the setting, because Qt ends the process after this
  // handler returns.
  if (type == QtFatalMsg || (debug != nullptr && std::strcmp(debug, "1") == 0)) {
    std::fprintf(stderr, "<<< Qt: %s >>>\n", message.toLocal8Bit().constData());
  }
}

// Qt's filter text of a Save As request's "name\0pattern\0" pairs.
QString FilterText(const char* filter) {
  QStringList parts;
  // "Text\0*.txt;*.log\0\0" becomes "Text (*.txt *.log)": Qt wants spaces between patterns and
  // ";;" between filters. An empty name ends the list.
  for (const char* p = filter; p != nullptr && *p != '\0';) {
    const char* pattern = p + std::strlen(p) + 1;
    QString patterns = ToQt(pattern).replace(';', ' ');
    parts << ToQt(p) + " (" + (patterns.isEmpty() ? "*" : patterns) + ")";
    // An empty pattern may be the end of the list, so reading beyond it could leave the buffer.
    if (*pattern == '\0') break;
    p = pattern + std::strlen(pattern) + 1;
  }
  return parts.join(";;");
}

// The dialog of a window (a control's dialog, a dialog itself), or null.
HWND DialogHolding(HWND window) {
  for (HWND w = window; w != nullptr; w = GetParent(w)) {
    if (IsDialog(w)) return w;
    // The climb stops at the first window that is not a child, so a dialog further up is not taken
    // for the one holding this window.
    if (detail::Find(w) && !detail::Find(w)->child) break;
  }
  return nullptr;
}

// The top-level window a child window lies in (the window itself when it
// is one).
HWND TopLevelOf(HWND window) {
  HWND top = window;
  for (auto w = detail::Find(window); w && w->child; w = detail::Find(w->parent)) top = w->parent;
  return top;
}

// Tells whether a typed character is text for this widget, in which case KeyPressed leaves it
// there unless Alt is held. A combo box counts only while it can be edited.
bool TakesText(QObject* watched) {
  if (qobject_cast<QLineEdit*>(watched) != nullptr || qobject_cast<QPlainTextEdit*>(watched) != nullptr) return true;
  auto* combo = qobject_cast<QComboBox*>(watched);
  return combo != nullptr && combo->isEditable();
}

// The virtual key of a punctuation character on the US layout (either of
// the key's two characters), 0 for none.
unsigned PunctuationKey(char32_t c) {
  static constexpr struct {
    const char* characters;
    unsigned vk;
  } kKeys[] = {{";:", VK_OEM_1}, {"=+", VK_OEM_PLUS}, {",<", VK_OEM_COMMA}, {"-_", VK_OEM_MINUS},
               {".>", VK_OEM_PERIOD}, {"/?", VK_OEM_2}, {"`~", VK_OEM_3}, {"[{", VK_OEM_4},
               {"\\|", VK_OEM_5}, {"]}", VK_OEM_6}, {"'\"", VK_OEM_7}, {")!@#$%^&*(", 0}};
  // The last row has no key of its own: the position in it is the digit, so ')' at 0 gives '0' and
  // '@' at 2 gives '2'.
  for (const auto& k : kKeys) {
    for (const char* p = k.characters; *p != '\0'; ++p) {
      if (static_cast<char32_t>(*p) != c) continue;
      // Shifted digits: the digit key under the character.
      return k.vk != 0 ? k.vk : static_cast<unsigned>('0' + (p - k.characters));
    }
  }
  return 0;
}

// The virtual key of a Qt key (keypad digits and signs on the numeric pad),
// 0 for keys the window system has no code for.
unsigned VirtualKeyOf(int code, const QString& text, bool keypad) {
  // For letters and top-row digits, Qt's codes and the virtual keys are both the ASCII codes of
  // 'A' to 'Z' and '0' to '9', so they pass unchanged. The keypad digits and function keys are
  // consecutive and need only an offset.
  if (code >= Qt::Key_A && code <= Qt::Key_Z) return static_cast<unsigned>(code);
  if (code >= Qt::Key_0 && code <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (code - Qt::Key_0) : static_cast<unsigned>(code);
  if (code >= Qt::Key_F1 && code <= Qt::Key_F12) return VK_F1 + (code - Qt::Key_F1);
  switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: break;
  }
  // Must come before the lookup by text: '+' on the keypad is VK_ADD, but by its character it
  // would become VK_OEM_PLUS.
  if (keypad) {
    switch (code) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  return text.size() == 1 ? PunctuationKey(text[0].unicode()) : 0;
}

}  // namespace

// A filter on the application sees the events of its widgets before they do, so new widgets need
// no registration.
QtBackend::QtBackend() { qApp->installEventFilter(this); }

QtBackend::~QtBackend() = default;

// Syncs at once and restarts the interval that PumpRound measures.
void QtBackend::SyncSoon() {
  mirror_.Sync();
  changed_ = false;
  last_sync_ms_ = NowMs();
}

// Only notes the change, so that many changes in a row cost one sync. A window that no longer
// exists is reported to the mirror right away.
void QtBackend::WindowChanged(HWND window) {
  changed_ = true;
  if (!IsWindow(window)) mirror_.Forget(window);
}

void QtBackend::PumpRound() {
  if (script::ScriptIsTheUser()) detail::ScriptPumpRound();
  uint64_t now = NowMs();
  if (!changed_ && now - last_sync_ms_ < kRoundSpacingMs) return;
  SyncSoon();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtBackend::WaitForInput(HWND modal, uint32_t timeout_ms) {
  SyncSoon();
  if (script::ScriptIsTheUser()) {
    // The scripted user's next action, or nobody: as headless, after the
    // windows have been brought up to date on the screen.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return Headless().WaitForInput(modal, timeout_ms);
  }
  uint32_t due = 0;
  bool timer = detail::NextTimerDue(&due);
  bool shown = false;
  for (const detail::WindowPtr& w : detail::AllWindows()) {
    if (w->kind != detail::WindowKind::Control && !w->child && w->visible) shown = true;
  }
  if (!shown && !timer && (timeout_ms == 0 || timeout_ms == UINT32_MAX)) return false;
  int wait = kLongestWaitMs;
  if (timeout_ms != 0 && timeout_ms != UINT32_MAX) wait = std::min<int>(wait, static_cast<int>(timeout_ms));
  if (timer) wait = std::min<int>(wait, static_cast<int>(due));
  if (wait > 0) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(wait);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return true;
}

void QtBackend::DialogBaseUnits(const char* font, int points, int* width, int* height) {
  QFontMetrics metrics(Mirror::DialogFont(font != nullptr ? font : "", points));
  // The width is the average over the 52 letters, rounded to the nearest pixel by halving last: a
  // sample of 338 is 6.5 a letter, and (338 / 26 + 1) / 2 gives 7.
  int sample = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  *width = (sample / 26 + 1) / 2;
  *height = metrics.height();
}

void QtBackend::Draw(HWND window, const std::string& operation) { mirror_.Draw(window, operation); }

void QtBackend::DrawLine(HWND window, const std::string&, POINT from, POINT to, uint32_t color) {
  if (CanvasWidget* canvas = mirror_.CanvasOf(window)) canvas->PaintLine(from, to, color);
}

void QtBackend::FillRect(HWND window, const std::string&, const RECT& rect, uint32_t color) {
  if (CanvasWidget* canvas = mirror_.CanvasOf(window)) canvas->PaintFill(rect, color);
}

// The operation's text is not needed here, as the picture itself is at hand.
void QtBackend::DrawPicture(HWND window, const std::string&, const resources::Bitmap& picture, const RECT& rect) {
  mirror_.DrawPicture(window, picture, rect);
}

bool QtBackend::SystemColour(int index, uint32_t* colour) { return PaletteSystemColour(index, colour); }

int QtBackend::ShowMessageBox(const MessageBoxRequest& request) {
  SyncSoon();
  if (script::ScriptIsTheUser()) return Headless().ShowMessageBox(request);
  QWidget* owner = mirror_.WidgetOf(request.owner);
  QMessageBox box(IconOf(request.flags), ToQt(request.caption), ToQt(request.text), QMessageBox::NoButton, nullptr);
  KeepAbove(&box, owner);
  std::vector<int> buttons = detail::BoxButtons(request.flags);
  for (int b : buttons) box.addButton(ButtonOf(b));
  CentreOn(&box, owner);
  box.setDefaultButton(ButtonOf(detail::DefaultBoxButton(request.flags)));
  bool has_cancel = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
  box.setEscapeButton(ButtonOf(has_cancel ? IDCANCEL : detail::DefaultBoxButton(request.flags)));
  box.exec();
  auto* clicked = box.clickedButton();
  return clicked != nullptr ? ResultOf(box.standardButton(clicked)) : 0;
}

// Qt has a single beep, so type makes no difference.
void QtBackend::Beep(unsigned type) { QApplication::beep(); }

// Qt's own file dialog, centred on the owner's window; the path chosen, or
// "" when the user cancelled.
static QString RunFileDialog(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                             QFileDialog::AcceptMode accept, QFileDialog::FileMode mode) {
  QFileDialog dialog(nullptr, title, start, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(accept);
  dialog.setFileMode(mode);
  if (accept == QFileDialog::AcceptSave && !start.isEmpty()) dialog.selectFile(start);
  KeepAbove(&dialog, owner);
  CentreOn(&dialog, owner);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

int QtBackend::ChooseSaveFile(const SaveFileRequest& request, std::string* path) {
  // The script answers the window system's own dialog, as headless.
  if (script::ScriptIsTheUser()) return -1;
  SyncSoon();
  QString chosen = RunFileDialog(mirror_.WidgetOf(request.owner), ToQt(request.title != nullptr ? request.title : "Save As"),
                                 ToQt(request.file != nullptr ? request.file : ""), FilterText(request.filter),
                                 QFileDialog::AcceptSave, QFileDialog::AnyFile);
  if (chosen.isEmpty()) return 0;
  *path = FromQt(chosen);
  return 1;
}

int QtBackend::ChooseOpenFile(const SaveFileRequest& request, std::string* path) {
  // The script answers the window system's own dialog, as headless.
  if (script::ScriptIsTheUser()) return -1;
  SyncSoon();
  QString chosen = RunFileDialog(mirror_.WidgetOf(request.owner), ToQt(request.title != nullptr ? request.title : "Open"),
                                 ToQt(request.file != nullptr ? request.file : ""), FilterText(request.filter),
                                 QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
  if (chosen.isEmpty()) return 0;
  *path = FromQt(chosen);
  return 1;
}

int QtBackend::ChooseFolder(const FolderRequest& request, std::string* path) {
  // The script answers the window system's own dialog, as headless.
  if (script::ScriptIsTheUser()) return -1;
  SyncSoon();
  QString chosen = RunFileDialog(mirror_.WidgetOf(request.owner), ToQt(request.title != nullptr ? request.title : ""),
                                 ToQt(request.start != nullptr ? request.start : ""), QString(),
                                 QFileDialog::AcceptOpen, QFileDialog::Directory);
  if (chosen.isEmpty()) return 0;
  *path = FromQt(chosen);
  return 1;
}

bool QtBackend::Snapshot(HWND window, WindowImage* image) {
  SyncSoon();
  QWidget* widget = mirror_.WidgetOf(window);
  if (widget == nullptr) return false;
  // grab renders the widget with its children, even where other windows cover it. The conversion
  // gives one 32-bit 0xAARRGGBB value a pixel, which the copy below relies on.
  QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The size comes from the picture, not the widget, as the two differ on a scaled display.
  image->width = picture.width();
  image->height = picture.height();
  image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
  // Row y goes to offset y * width, so the result has no gaps between rows whatever the layout of
  // the QImage.
  for (int y = 0; y < image->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
    std::copy(row, row + image->width, image->pixels.begin() + static_cast<std::ptrdiff_t>(y) * image->width);
  }
  return true;
}

// False when the window has no widget or the file cannot be written.
bool QtBackend::SavePicture(HWND window, const std::string& png_path) {
  SyncSoon();
  QWidget* widget = mirror_.WidgetOf(window);
  return widget != nullptr && widget->grab().save(ToQt(png_path), "PNG");
}

bool QtBackend::Describe(HWND window, WidgetInfo* info) {
  SyncSoon();
  QWidget* widget = mirror_.WidgetOf(window);
  if (widget == nullptr) return false;
  // The module's own widgets have no meta-object of their own.
  info->widget_class = dynamic_cast<CanvasWidget*>(widget) != nullptr ? "CanvasWidget" : widget->metaObject()->className();
  QString text;
  if (widget->isWindow()) text = widget->windowTitle();
  else if (auto* label = qobject_cast<QLabel*>(widget)) {
    text = label->text();
    info->buddy = label->buddy() != nullptr ? Mirror::WindowOf(label->buddy()) : nullptr;
  }
  else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
  else if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
  else if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) text = combo->currentText();
  info->text = FromQt(text);
  QRect g = widget->geometry();
  info->rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  info->visible = widget->isVisible();
  return true;
}

bool QtBackend::KeyPressed(HWND window, QObject* watched, QKeyEvent* key) {
  HWND dialog = DialogHolding(window);
  int code = key->key();
  QString text = key->text();
  bool alt = (key->modifiers() & Qt::AltModifier) != 0;
  unsigned vk = code == Qt::Key_Return || code == Qt::Key_Enter ? VK_RETURN
                : code == Qt::Key_Escape                        ? VK_ESCAPE
                : code == Qt::Key_Tab || code == Qt::Key_Backtab ? VK_TAB
                                                                 : 0;
  if (dialog == nullptr) {
    // A window outside dialogs hears its keys as WM_KEYDOWN; a pump that
    // translates them gives it WM_CHAR as well. With Alt held its
    // top-level window hears WM_SYSKEYDOWN (a mnemonic of the window's own).
    unsigned virtual_key = VirtualKeyOf(code, text, (key->modifiers() & Qt::KeypadModifier) != 0);
    if (virtual_key == 0) return false;
    if (alt) {
      PostMessage(TopLevelOf(window), WM_SYSKEYDOWN, virtual_key, 0);
    } else {
      const LPARAM shift = (key->modifiers() & Qt::ShiftModifier) != 0 ? kKeyShiftHeld : 0;
      PostMessage(window, WM_KEYDOWN, virtual_key, shift);
    }
    return true;
  }
  UserInput input(UserInput::Kind::Key, window);
  if (vk != 0) {
    input.code = static_cast<int>(vk);
  } else if (text.size() == 1 && text[0].isLetterOrNumber() && (alt || !TakesText(watched))) {
    input.code = text[0].toLower().unicode();
  } else {
    return false;
  }
  PostUserInput(input);
  return true;
}

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
  // While syncing, the mirror itself moves and focuses widgets; posting those events would send
  // the window system's own changes back to it as the user's.
  if (mirror_.Syncing() || !watched->isWidgetType()) return false;
  HWND window = Mirror::WindowOf(watched);
  if (window == nullptr || !IsWindow(window)) return false;
  switch (event->type()) {
    // An accepted override makes Qt deliver the key as an ordinary KeyPress, which then reaches
    // KeyPressed.
    case QEvent::ShortcutOverride:
      // Mnemonics belong to the dialog manager, not to Qt's shortcuts.
      event->accept();
      return true;
    case QEvent::KeyPress: return KeyPressed(window, watched, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn: {
      auto* focus = static_cast<QFocusEvent*>(event);
      // Only focus taken with the mouse is posted, and only for the window's main widget, as inner
      // widgets can map to the same window. Qt still handles the event.
      if (focus->reason() == Qt::MouseFocusReason && mirror_.WidgetOf(window) == watched) {
        PostUserInput(UserInput(UserInput::Kind::Focus, window));
      }
      return false;
    }
    case QEvent::Resize: {
      // A top-level window resized by its frame; the window system's own
      // geometry changes come while the mirror syncs and are not posted.
      auto* widget = static_cast<QWidget*>(watched);
      if (mirror_.WidgetOf(window) != watched || !widget->isWindow()) return false;
      UserInput input(UserInput::Kind::Resize, window);
      // A Resize input carries the width in index and the height in code.
      input.index = widget->width();
      input.code = widget->height();
      PostUserInput(input);
      return false;
    }
    case QEvent::Close:
      if (mirror_.WidgetOf(window) != watched) return false;
      // The widget stays open: closing is only a request, and the window decides what becomes of
      // it.
      event->ignore();
      PostUserInput(UserInput(UserInput::Kind::Close, window));
      return true;
    default: return false;
  }
}

}  // namespace ui::qt

// The module's entry point (platform/ui/backend_choice.h).
extern "C" __attribute__((visibility("default"))) ui::Backend* TesUiGuiBackend(std::string* error) {
  // Both live as long as the process: Qt is never shut down.
  static ui::qt::QtBackend* backend = nullptr;
  static QApplication* application = nullptr;
  // Later calls get the same backend, with no second look at the display.
  if (backend != nullptr) return backend;
  if (!ui::qt::DisplayAnswers(error)) return nullptr;
  // Installed before the QApplication exists, so messages from its start are handled too.
  qInstallMessageHandler(ui::qt::QtMessage);
  if (QApplication::instance() == nullptr) {
    // QApplication keeps references to argc and argv, so they must outlive it; static storage sees
    // to that.
    static int argc = 1;
    static char name[] = "tesout";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    // Windows come and go while the program runs on, so closing the last one must not make Qt
    // quit.
    application->setQuitOnLastWindowClosed(false);
  }
  backend = new ui::qt::QtBackend();
  return backend;
}
