#include "transport/send_callback.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace transport {

void DeliverToCallback(const char* data, std::size_t count) {
  OutputChannel& channel = Channel();
  TsSendCallback callback = channel.send_callback;
  if (callback == nullptr) return;
  // A command fits the block on the stack; only longer strings take one
  // from the heap (count + 2 bytes, released after the call).
  unsigned char small[2 + 2048];
  std::vector<unsigned char> large;
  std::size_t done = 0;
  do {
    std::size_t n = std::min(count - done, kMaxCallbackBlock);
    unsigned char* block = small;
    if (n > sizeof small - 2) {
      large.assign(n + 2, 0);
      block = large.data();
    }
    block[0] = static_cast<unsigned char>(n & 0xFF);
    block[1] = static_cast<unsigned char>((n >> 8) & 0xFF);
    if (n != 0) std::memcpy(block + 2, data + done, n);
    callback(block, channel.callback_value);
    done += n;
  } while (done < count);
}

}  // namespace transport
