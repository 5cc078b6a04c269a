/*
 * Translates a message and its caption through the host into fixed local buffers, then shows them
 * in the host's message box and returns its answer.
 */
#include "transport/channel_messages.h"

#include "host/host.h"

namespace transport {

int ShowChannelBox(HWND owner, const char* text, const char* caption, unsigned flags) {
  char shown_text[512];
  char shown_caption[256];
  host::TString(text, shown_text, sizeof shown_text);
  if (caption != nullptr) {
    host::TString(caption, shown_caption, sizeof shown_caption);
  } else {
    host::GetApplicationName(shown_caption, sizeof shown_caption);
  }
  return host::TMessageBox(owner, shown_text, shown_caption, flags);
}

}  // namespace transport
