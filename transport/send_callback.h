// Delivery of the channel's output to a send callback (TsSetPort): each
// string goes to the callback as counted blocks.
#pragma once

#include <cstddef>

#include "transport/output_channel.h"

namespace transport {

// Most bytes in one counted block: its count is a 16-bit word.
inline constexpr std::size_t kMaxCallbackBlock = 0xFFFF;

// Hands count bytes to the channel's callback as zero-initialised blocks of
// a 16-bit little-endian count followed by the bytes; a string longer than
// one block can count goes out as several blocks in order. The block lives
// only for the call. Nothing happens without a callback.
void DeliverToCallback(const char* data, std::size_t count);

}  // namespace transport
