#include "transport/port_settings.h"

#include <climits>

#include "host/host.h"
#include "transport/port_stall.h"

namespace transport {
namespace {

PortSettings g_loaded;

int PortInt(const char* key, int fallback) { return host::GetIntDevice("Port Setup", key, fallback); }

}  // namespace

const PortSettings& ReadPortSettings() {
  PortSettings s;
  s.byte_limit = PortInt("ByteLimit", s.byte_limit);
  s.transmit_threshold = PortInt("TXThreshold", s.transmit_threshold);
  s.transmit_lump = PortInt("TXLumps", s.transmit_lump);
  int stall = PortInt("StallTimeout", 0);
  s.stall_timeout_ms = stall > 0 ? static_cast<uint32_t>(stall) : kDefaultStallTimeoutMs;
  s.use_dos_device = PortInt("Use DOS Device", 0) != 0;
  s.report_error = PortInt("ReportError", s.report_error);
  s.event_mask = PortInt("EventMask", s.event_mask);
  s.transmit_size = PortInt("TransmitBufSize", s.transmit_size);
  s.receive_size = PortInt("ReceiveBufSize", s.receive_size);
  s.comm_function = PortInt("CommFunction", s.comm_function);
  // Its default is the channel's own step, which depends on the destination.
  int update = PortInt("UpdateFreq", INT_MIN);
  if (update != INT_MIN) s.update_freq = update;
  g_loaded = s;
  return g_loaded;
}

const PortSettings& LoadedPortSettings() { return g_loaded; }

}  // namespace transport
