// A temporary base directory with an application ini and one device ini,
// installed as the substitute host, with a fresh output channel, window
// system and scripted user for the duration of an output channel test.
#pragma once

#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/test_base.h"
#include "tesout/output_job.h"

class ChannelBase {
 public:
  // device_ini: device 0's ini; application_extra: lines added to the
  // application ini (such as a [Ports] section). "@BASE@" in either stands
  // for the base directory.
  explicit ChannelBase(const std::string& device_ini, const std::string& application_extra = "");
  ~ChannelBase();
  ChannelBase(const ChannelBase&) = delete;
  ChannelBase& operator=(const ChannelBase&) = delete;

  const std::string& dir() const { return base_.dir(); }
  std::string Path(const std::string& name) const { return base_.Path(name); }

 private:
  TestBase base_;
};

// Puts the output channel, abort flag, recording mode, window system and
// scripted user back to their start.
void ResetChannelForTest();

// An output job record for document_path (driver name "test").
OutputJobRecord JobFor(const std::string& document_path);

// Lines of the scripted user's log that contain `part`.
std::vector<std::string> LogLinesWith(const std::string& part);
