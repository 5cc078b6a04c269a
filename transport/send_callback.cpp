#include "transport/send_callback.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace transport {

void DeliverToCallback(const char* data, std::size_t count) {
  OutputChannel& channel = Channel();
  TsSendCallback callback = channel.send_callback;
  if (callback == nullptr) return;
  std::size_t done = 0;
  do {
    std::size_t n = std::min(count - done, kMaxCallbackBlock);
    // count + 2 bytes, zero-filled, released after the call.
    std::vector<unsigned char> block(n + 2, 0);
    block[0] = static_cast<unsigned char>(n & 0xFF);
    block[1] = static_cast<unsigned char>((n >> 8) & 0xFF);
    if (n != 0) std::memcpy(block.data() + 2, data + done, n);
    callback(block.data(), channel.callback_value);
    done += n;
  } while (done < count);
}

}  // namespace transport
