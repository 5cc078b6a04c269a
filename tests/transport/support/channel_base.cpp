#include "support/channel_base.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/substitute/substitute_host.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

void ResetChannelForTest() {
  OutputChannel& channel = Channel();
  if (channel.file_handle >= 0) close(channel.file_handle);
  if (channel.recording_file >= 0) close(channel.recording_file);
  channel = OutputChannel{};
  SetAbort(0);
  transport::SetNoDialogFlag(false);
  ui::ResetForTesting();
  ui::script::Reset();
}

ChannelBase::ChannelBase(const std::string& device_ini, const std::string& application_extra) {
  char pattern[] = "/tmp/tesout-channel-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  WriteWholeFile(dir_ + "/tesmira5.ini", WithBase("[plottersetup]\nNumberDevices=1\nDeviceUsed=0\n"
                                                  "Device0=device0.ini\n" + application_extra));
  WriteWholeFile(dir_ + "/device0.ini", WithBase(device_ini));
  ResetChannelForTest();
  if (TesHostOpen(dir_.c_str()) != 1) throw std::runtime_error("TesHostOpen");
}

std::string ChannelBase::WithBase(std::string text) const {
  const std::string marker = "@BASE@";
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + dir_.size())) {
    text.replace(at, marker.size(), dir_);
  }
  return text;
}

ChannelBase::~ChannelBase() {
  ResetChannelForTest();
  TesHostClose();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

OutputJobRecord JobFor(const std::string& document_path) {
  OutputJobRecord job{};
  std::strncpy(job.document_path, document_path.c_str(), sizeof job.document_path - 1);
  std::strncpy(job.driver_name, "test", sizeof job.driver_name - 1);
  job.copies = 1;
  return job;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> LogLinesWith(const std::string& part) {
  std::vector<std::string> lines;
  for (const std::string& line : ui::script::Log()) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}
