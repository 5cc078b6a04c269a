// OpenComm, ReadComm, WriteComm, FlushComm and CloseComm over the comm port table.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/comm/comm_device.h"
#include "platform/comm/open_failure_text.h"
#include "transport/port_paths.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"

namespace transport {
namespace {

uint64_t g_port_changes = 0;

// "COMn"/"LPTn" (capitals, as written) into the port kind and n; an
// optional colon may follow the number. False for any other name.
bool ParsePortName(const char* name, bool* parallel, int* number) {
  if (std::strncmp(name, "COM", 3) == 0) {
    *parallel = false;
  } else if (std::strncmp(name, "LPT", 3) == 0) {
    *parallel = true;
  } else {
    return false;
  }
  const char* p = name + 3;
  int n = 0;
  int digits = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 4) {
    n = n * 10 + (*p - '0');
    ++p;
    ++digits;
  }
  if (digits == 0 || n < 1) return false;
  if (*p == ':') ++p;
  if (*p != '\0') return false;
  *number = n;
  return true;
}

std::string& OpenFailureText() {
  static std::string text;
  return text;
}

}  // namespace

const std::string& LastPortOpenFailure() { return OpenFailureText(); }
void NoteOutputOpenFailure(const std::string& text) { OpenFailureText() = text; }

uint64_t PortChangeCount() { return g_port_changes; }
void NotePortChange() { ++g_port_changes; }

}  // namespace transport

transport::SendStatus transport::OpenPort(const char* name) {
  OpenFailureText().clear();
  bool parallel = false;
  int number = 0;
  if (name == nullptr || !ParsePortName(name, &parallel, &number)) return SendStatus::Unsupported(-1);
  std::string canonical = std::string(parallel ? "LPT" : "COM") + std::to_string(number);
  std::string path = comm::PortDevicePath(canonical.c_str());
  if (path.empty()) return SendStatus::Unsupported(-1);
  const int port_id = number - 1 + (parallel ? kFirstLptPortId : 0);
  if (FindCommPort(port_id) != nullptr) return SendStatus::DeviceError(-2);  // this program holds it already

  comm::OpenFailure failure = comm::OpenFailure::kNone;
  std::unique_ptr<comm::Device> device =
      comm::OpenDevice(path, parallel ? comm::PortKind::kParallel : comm::PortKind::kSerial, &failure);
  if (device == nullptr) {
    const int error = errno;
    OpenFailureText() = canonical + " (" + path + "): " + comm::DescribeOpenFailure(path, error);
    return SendStatus::DeviceError(failure == comm::OpenFailure::kInUse ? -2 : -1);
  }
  if (!EnterCommPort(port_id, std::move(device))) return SendStatus::DeviceError(-1);
  return SendStatus::Done(port_id);
}

extern "C" int TES_API OpenComm(const char* name, int, int) {
  transport::NotePortChange();
  return transport::OpenPort(name).value;
}

namespace transport {
namespace {

// The status of a transfer the device carried out: value is the bytes
// moved, negated after a failure (the classic result).
SendStatus TransferStatus(const comm::IoResult& r) {
  const int moved = static_cast<int>(r.moved);
  if (!r.failed) return SendStatus::Done(moved);
  // End of file without an errno: the far end hung up.
  if (r.error == 0) return SendStatus::DeviceError(-moved);
  return SendStatus::OsFailure(r.error, -moved);
}

}  // namespace

SendStatus ReadPort(int port_id, char* buffer, int count) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return SendStatus::DeviceError(0);
  if (buffer == nullptr || count <= 0) return SendStatus::Done(0);
  return TransferStatus(device->Read(buffer, static_cast<std::size_t>(count)));
}

SendStatus WritePort(int port_id, const char* bytes, int count, PortWrite how) {
  NotePortChange();
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr || device->ReportsFault()) return SendStatus::DeviceError(0);
  if (bytes == nullptr || count <= 0) return SendStatus::Done(0);
  const std::size_t n = static_cast<std::size_t>(count);
  return TransferStatus(how == PortWrite::kWithinTimeouts ? device->Write(bytes, n) : device->WriteAvailable(bytes, n));
}

}  // namespace transport

extern "C" int TES_API ReadComm(int port_id, char* buffer, int count) {
  return transport::ReadPort(port_id, buffer, count).value;
}

extern "C" int TES_API WriteComm(int port_id, const char* bytes, int count) {
  return transport::WritePort(port_id, bytes, count, transport::PortWrite::kWithinTimeouts).value;
}

int transport::WriteCommAvailable(int port_id, const char* bytes, int count) {
  return WritePort(port_id, bytes, count, PortWrite::kTakenNow).value;
}

extern "C" int TES_API FlushComm(int port_id, int queue) {
  comm::Device* device = transport::FindCommPort(port_id);
  if (device == nullptr) return -1;
  if (queue != 0) {
    device->PurgeReceive();
  } else {
    device->DrainTransmit();
  }
  return 0;
}

extern "C" int TES_API CloseComm(int port_id) {
  transport::NotePortChange();
  comm::Device* device = transport::FindCommPort(port_id);
  if (device == nullptr) return -1;
  device->PurgeReceive();
  // What a line that stopped taking bytes still holds is dropped, or the
  // close would wait for it for ever.
  if (!device->DrainTransmit()) device->PurgeTransmit();
  transport::RemoveCommPort(port_id);
  return 0;
}
