#include "setup/port_labels.h"

#include <dirent.h>
#include <stdlib.h>

#include <memory>

#include "host/host.h"
#include "transport/port_paths.h"
#include "transport/printer_output.h"

namespace {

// The file a path leads to, links followed; "" when there is none.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  return real ? real.get() : "";
}

// The adapter name under by_id_dir of the device at path, or "".
std::string AdapterName(const std::string& path, const std::string& by_id_dir) {
  std::string device = Resolved(path);
  if (device.empty()) return "";
  std::unique_ptr<DIR, decltype(&closedir)> dir(opendir(by_id_dir.c_str()), &closedir);
  if (!dir) return "";
  while (dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (Resolved(by_id_dir + "/" + name) == device) return name;
  }
  return "";
}

std::string PrinterQueue() {
  std::string printer = transport::PrinterName();
  char entry[256] = "";
  host::GetStringHarlund("devices", printer.c_str(), entry, sizeof entry);
  std::string driver = entry;
  driver = driver.substr(0, driver.find(','));
  return transport::QueueNameFor(printer, driver);
}

}  // namespace

std::string PortLabel(int index, const std::string& name, const std::string& by_id_dir) {
  static const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"};
  if (index >= 0 && index < 6) {
    std::string path = comm::PortDevicePath(kPorts[index]);
    if (path.empty()) return name;
    std::string adapter = index < 4 ? AdapterName(path, by_id_dir) : "";
    return name + " (" + path + (adapter.empty() ? "" : ", " + adapter) + ")";
  }
  if (index == 7) return name + " (CUPS queue " + PrinterQueue() + ")";
  return name;
}
