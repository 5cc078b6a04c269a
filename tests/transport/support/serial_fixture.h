// A serial test's surroundings: a base directory whose [Ports] puts COM1 on
// a simulated device, a fresh output channel and comm layer.
#pragma once

#include <memory>
#include <string>

#include "tesout/win_types.h"

#include "support/channel_base.h"
#include "support/serial_simulator.h"

// Closes every port the comm layer holds and forgets its line status.
void ResetCommForTest();

class SerialBase {
 public:
  // device_ini: device 0's ini (a [Port Setup] with Port=0 puts the job on
  // COM1); application_extra: lines after "[Ports]" and its COM1 line
  // (more [Ports] keys such as "COM1:=9600,n,8,1,x", or further sections).
  explicit SerialBase(const std::string& device_ini, const std::string& application_extra = "");
  ~SerialBase();

  SerialSimulator& device() { return device_; }
  const std::string& dir() const { return base_->dir(); }

 private:
  SerialSimulator device_;
  std::unique_ptr<ChannelBase> base_;
};

// The host's main window, owner of the channel's dialogs.
HWND MainWindow();
