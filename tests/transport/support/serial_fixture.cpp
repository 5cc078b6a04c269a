/*
 * Surrounds a serial test with a simulated device on COM1 and clears the comm layer before and
 * after it.
 */
#include "support/serial_fixture.h"

#include "host/host.h"
#include "platform/comm/comm_device.h"
#include "transport/abort_dialog.h"
#include "transport/comm_errors.h"
#include "transport/comm_port_table.h"

void ResetCommForTest() {
  DestroyAbortDlg(nullptr);
  for (int id = 0; id < 10; ++id) {
    transport::RemoveCommPort(id);
    // Serial and LPT ports have separate id ranges, so ten of each are removed.
    transport::RemoveCommPort(transport::kFirstLptPortId + id);
  }
  transport::ChannelLineStatus() = comm::LineStatus{};
  comm::SetDeviceOpener({});
}

SerialBase::SerialBase(const std::string& device_ini, const std::string& application_extra) {
  ResetCommForTest();
  // device_ is declared before base_, so its port path already exists here.
  base_ = std::make_unique<ChannelBase>(device_ini, "[Ports]\nCOM1=" + device_.port_path() + "\n" + application_extra);
}

SerialBase::~SerialBase() {
  // Ports are closed before the base directory and the device go.
  ResetCommForTest();
  base_.reset();
}

HWND MainWindow() { return host::GetWindowHandle(1); }
