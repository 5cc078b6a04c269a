#include "tesout/job.h"

#include "host/messages.h"
#include "jobcontrol/interrogation.h"
#include "transport/com_port.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"
#include "transport/serial_config.h"

namespace {

constexpr int32_t kLastComPortIndex = 3;

}  // namespace

extern "C" int TES_API GetPlotterData(int32_t port_index, int32_t code, void* buffer) {
  OutputChannel& channel = Channel();
  if (port_index > kLastComPortIndex) {
    ShowPortMessage(kPortMessageOk, "(*v*)Interrogating", "(*v*)Cannot receive data from selected port: %s",
                    PortDeviceName(port_index));
  }
  const int32_t index = port_index < 0 ? channel.port_index : port_index;
  int port_id = channel.port_id;
  const bool opened_here = port_id < 0;
  if (opened_here) {
    port_id = OpenComPort(index, transport::kSettingsConfigured, 0, 0, 20, 100);
    if (port_id < 0) return 0;
  }
  int result = DEV_Interrogate(port_id, code, buffer);
  if (opened_here) CloseComm(port_id);
  return result;
}
