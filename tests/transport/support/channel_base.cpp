/*
 * Gives an output channel test a known start and leaves nothing behind for the next one. The same
 * reset runs before the host is opened and again on destruction, so the shared channel, flags and
 * script start fresh.
 */
#include "support/channel_base.h"

#include <unistd.h>

#include <cstring>

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

void ResetChannelForTest() {
  OutputChannel& channel = Channel();
  // Close first: the assignment below overwrites the only handles held here.
  if (channel.file_handle >= 0) close(channel.file_handle);
  if (channel.recording_file >= 0) close(channel.recording_file);
  channel = OutputChannel{};
  SetAbort(0);
  transport::SetNoDialogFlag(false);
  ui::ResetForTesting();
  ui::script::Reset();
}

ChannelBase::ChannelBase(const std::string& device_ini, const std::string& application_extra)
    : base_(device_ini, application_extra) {
  ResetChannelForTest();
  base_.OpenHost();
}

ChannelBase::~ChannelBase() { ResetChannelForTest(); }

OutputJobRecord JobFor(const std::string& document_path) {
  OutputJobRecord job{};
  // The record starts zeroed, so copying one byte less than the field keeps the terminator; longer
  // paths are cut.
  std::strncpy(job.document_path, document_path.c_str(), sizeof job.document_path - 1);
  std::strncpy(job.driver_name, "test", sizeof job.driver_name - 1);
  job.copies = 1;
  return job;
}

std::vector<std::string> LogLinesWith(const std::string& part) {
  std::vector<std::string> lines;
  for (const std::string& line : ui::script::Log()) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}
