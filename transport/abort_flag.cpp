// The abort flag and the message pump of the output path.
#include "transport/abort_flag.h"

#include <csignal>

#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

namespace {

// A signal handler may set it (SetAbort only stores), so it is sig_atomic_t.
volatile std::sig_atomic_t g_abort = 0;
HWND g_abort_dialog = nullptr;
bool g_no_dialog = false;
int g_holds = 0;

}  // namespace

int TES_API SetAbort(int value) {
  g_abort = value;
  return g_abort;
}

int TES_API GetAbort(void) {
  if (g_abort != 0) return g_abort;
  AbortProc(nullptr, 0);
  return g_abort;
}

int TES_API GetAbortFlag(void) { return g_abort; }

int TES_API AbortProc(HDC dc, int code) {
  if (g_no_dialog || transport::AbortDialogWindow() == nullptr) return g_abort == 0 ? 1 : 0;
  MSG msg{};
  while (g_abort == 0 && ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The dialog may have gone while its own commands ran.
    if (!ui::IsDialogMessage(transport::AbortDialogWindow(), &msg)) {
      ui::TranslateMessage(&msg);
      ui::DispatchMessage(&msg);
    }
  }
  return g_abort == 0 ? 1 : 0;
}

namespace transport {

void SetAbortDialogWindow(HWND dialog) { g_abort_dialog = dialog; }

// A dialog destroyed without being unpublished counts as none. Without a
// dialog (output to a file or a callback) no window is looked up.
HWND AbortDialogWindow() {
  if (g_abort_dialog == nullptr) return nullptr;
  return ui::IsWindow(g_abort_dialog) ? g_abort_dialog : nullptr;
}

void SetNoDialogFlag(bool no_dialog) { g_no_dialog = no_dialog; }

bool NoDialogFlag() { return g_no_dialog; }

AbortHold::AbortHold() { ++g_holds; }
AbortHold::~AbortHold() { --g_holds; }
bool AbortHeld() { return g_holds > 0; }

}  // namespace transport
