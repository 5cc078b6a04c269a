#include "transport/output_channel.h"

#include <cerrno>

#include <cstring>

#include "transport/file_buffer.h"
#include "transport/send_callback.h"
#include "transport/send_output.h"

namespace {

OutputChannel g_channel;

// The library's device names, indexed by port index.
constexpr const char* kDeviceNames[8] = {"COM1", "COM2", "COM3", "COM4",
                                         "LPT1", "LPT2", "File", "Windows Device"};

}  // namespace

OutputChannel& Channel() { return g_channel; }

const char* PortDeviceName(int port_index) {
  if (port_index < 0 || port_index > 7) return "";
  return kDeviceNames[port_index];
}

void SetRecordingMode(bool on) { g_channel.recording = on; }
bool InRecordingMode() { return g_channel.recording; }

bool SendCallbackInstalled() { return g_channel.send_callback != nullptr; }

bool HostTakesOutput() { return g_channel.send_callback != nullptr || g_channel.output_stream != nullptr; }

extern "C" int TES_API sendstr(const char* text) { return SendOutput(text, 0); }

// A negative count is taken as nothing to send.
extern "C" int TES_API bsendstr(const char* bytes, int32_t count) {
  if (count < 0) return 0;
  return SendOutput(bytes, count);
}

extern "C" int TES_API GetPortID(void) { return g_channel.port_id; }

extern "C" int64_t TES_API TesBytesSent(void) { return g_channel.byte_counter; }
// A caller that writes to the handle itself finds every byte sent so far in the file.
extern "C" int TES_API GetFileHandle(void) {
  if (transport::FileBufferActive(g_channel.file_handle) && !transport::FlushFileBuffer()) {
    transport::ReportOutputFileError(errno);
  }
  return g_channel.file_handle;
}

extern "C" int TES_API TsSetPort(TsSendCallback callback, intptr_t value) {
  g_channel.send_callback = callback;
  g_channel.callback_value = value;
  g_channel.output_stream = nullptr;
  g_channel.stream_value = 0;
  return 1;
}

extern "C" int TES_API TesSetOutputStream(TesOutputStream stream, intptr_t value) {
  g_channel.output_stream = stream;
  g_channel.stream_value = value;
  g_channel.send_callback = nullptr;
  g_channel.callback_value = 0;
  return 1;
}
