// What a send or a port operation of the output path came to. Inside the
// library, callers that must stop on failure look at the code; the classic
// integer that the exports (sendstr, bsendstr) return travels beside it as
// `value` and is handed out only there, since its meaning varies by path
// (the byte counter, the abort flag, the progress dialog's reply...).
#pragma once

namespace transport {

enum class SendCode {
  kDone,         // delivered (or nothing to deliver)
  kAborted,      // the abort flag stopped it
  kOsFailure,    // a system call failed: os_error holds its errno
  kDeviceError,  // the port or device refused: not open, hung up
  kUnsupported,  // a destination this build does not serve
};

struct SendStatus {
  SendCode code = SendCode::kDone;
  int os_error = 0;  // errno of kOsFailure
  int value = 0;     // the exports' classic result for this send

  bool done() const { return code == SendCode::kDone; }

  static SendStatus Done(int value) { return {SendCode::kDone, 0, value}; }
  static SendStatus Aborted(int value) { return {SendCode::kAborted, 0, value}; }
  static SendStatus OsFailure(int error, int value) { return {SendCode::kOsFailure, error, value}; }
  static SendStatus DeviceError(int value) { return {SendCode::kDeviceError, 0, value}; }
  static SendStatus Unsupported(int value) { return {SendCode::kUnsupported, 0, value}; }
};

}  // namespace transport
