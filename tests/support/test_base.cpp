#include "support/test_base.h"

#include <filesystem>
#include <stdexcept>

#include "host/substitute/substitute_host.h"

TestBase::TestBase(const std::string& device_ini, const std::string& application_extra, bool in_subfolder)
    : dir_(in_subfolder ? scratch_.File("base") : scratch_.path()) {
  std::filesystem::create_directories(dir_);
  Write("tesmira5.ini", "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=device0.ini\n" + application_extra);
  WriteDeviceIni(device_ini);
}

TestBase::~TestBase() { CloseHost(); }

void TestBase::Write(const std::string& name, const std::string& text) const {
  if (!WriteWholeFile(Path(name), WithBase(text))) throw std::runtime_error("cannot write " + Path(name));
}

std::string TestBase::Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

std::string TestBase::WithBase(std::string text) const {
  const std::string marker = "@BASE@";
  // The search resumes behind the inserted path, so inserted text is never searched again.
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + dir_.size())) {
    text.replace(at, marker.size(), dir_);
  }
  return text;
}

void TestBase::OpenHost() {
  if (TesHostOpen(dir_.c_str()) != 1) throw std::runtime_error("TesHostOpen " + dir_);
  // Set only after success, so the destructor does not close a host that refused to open.
  host_open_ = true;
}

void TestBase::CloseHost() {
  if (host_open_) TesHostClose();
  host_open_ = false;
}
