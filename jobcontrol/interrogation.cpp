// DEV_Interrogate and the generic driver's default: which entry each kind
// asks, the answer scanned into the caller's buffer, digitized positions
// brought to the plotter's resolution.
#include "jobcontrol/interrogation.h"

#include <cstring>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "host/messages.h"
#include "generic/null_argument.h"
#include "frontend/slot_table.h"
#include "generic/device_settings.h"
#include "generic/read_generic_setup.h"
#include "generic/safe_scan.h"
#include "host/host.h"
#include "transport/comm_functions.h"

namespace interrogation {
namespace {

constexpr const char* kCaption = "(*v*)Interrogating";
constexpr int32_t kLastComPortId = 3;
constexpr std::size_t kPromptBytes = 101;

// The plotter resolution positions are brought to: as the open job read it,
// else (interrogation runs outside a job) the device's [Setup] "page" now.
int32_t PlotterResolution() {
  if (JobStarted()) return Settings().plotterResolution;
  return ReadPageSetting().resolution;
}

int32_t Saturated(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Positions reported in [Setup] "DigitizeRes" units become plotter units:
// the first two values only.
void RescalePosition(int32_t* values) {
  const int digitize_res = ReadDeviceInt("Setup", "DigitizeRes");
  if (digitize_res == 1) return;
  const int32_t resolution = PlotterResolution();
  if (digitize_res == resolution) return;
  if (digitize_res <= 0 || resolution <= 0) {
    ReportMessage(kMessageDebug, "Interrogation: DigitizeRes %d with plotter resolution %d, positions not rescaled",
                  digitize_res, resolution);
    return;
  }
  for (int i = 0; i < 2; ++i) values[i] = Saturated(int64_t{resolution} * values[i] / digitize_res);
}

void ReportRefusedFormat(const Answer& answer, const ScanStatus& status) {
  ReportMessage(kMessageDebug, "Interrogation: response format refused: %s", status.fault);
  ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Error in prompt string: %80s", answer.entry);
}

// Kinds 1, 2 and 7: four integers, all 0 unless the answer gave them.
int QueryIntegers(int32_t port_id, const char* key, void* buffer) {
  Answer answer = Query(port_id, key);
  if (!answer.ok) return 0;
  int32_t values[kInterrogateIntegers] = {};
  ScanTarget targets[kInterrogateIntegers] = {ScanTarget::Int(&values[0]), ScanTarget::Int(&values[1]),
                                              ScanTarget::Int(&values[2]), ScanTarget::Int(&values[3])};
  ScanStatus status;
  int count = SafeScan(answer.text, answer.format, targets, kInterrogateIntegers, &status);
  if (status.refused) {
    ReportRefusedFormat(answer, status);
    return 0;
  }
  RescalePosition(values);
  std::memcpy(buffer, values, sizeof values);
  if (count < 2) ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Error in received data: %s", answer.text);
  return count;
}

// Kinds 3, 5 and 8: one conversion into the caller's buffer.
int QueryOne(int32_t port_id, const char* key, void* buffer) {
  Answer answer = Query(port_id, key);
  if (!answer.ok) return 0;
  ScanTarget target = ScanTarget::Bytes(buffer, kInterrogateTextBytes);
  ScanStatus status;
  int count = SafeScan(answer.text, answer.format, &target, 1, &status);
  if (status.refused) ReportRefusedFormat(answer, status);
  return count;
}

// Asks the device to report its position once the operator has jogged it
// to the registration point and pressed its button.
void RequestDigitize(int32_t port_id) {
  char digitize[kEntryBytes] = {};
  host::GetStringDevice("Interrogation", "Digitize", digitize, sizeof digitize);
  if (digitize[0] == '\0') return;
  char prompt[kPromptBytes] = {};
  host::GetStringDevice("Interrogation", "DigitizePrompt", prompt, sizeof prompt);
  if (prompt[0] == '\0') std::strcpy(prompt, "ENTER");
  WriteComm(port_id, digitize, static_cast<int>(std::strlen(digitize)));
  ShowPortMessage(kPortMessageOk, kCaption,
                  "(*v*)Jog plotter to registration point and press the plotter's %s button before clicking OK",
                  prompt);
}

}  // namespace
}  // namespace interrogation

extern "C" int TES_API DEV_Interrogate(int32_t port_id, int32_t kind, void* buffer) {
  if (Slots().Interrogate == nullptr) DEV_Load();
  InterrogateSlot slot = Slots().Interrogate;
  return slot != nullptr ? slot(port_id, kind, buffer) : 0;
}

extern "C" int TES_API DEV_DefInterrogate(int32_t port_id, int32_t kind, void* buffer) {
  using namespace interrogation;
  if (port_id < 0 || port_id > kLastComPortId) return 0;
  if (NullArgument("DEV_DefInterrogate", {buffer})) return 0;
  switch (kind) {
    case kInterrogateHardClip:
      return QueryIntegers(port_id, "HardClip", buffer);
    case kInterrogatePosition:
      RequestDigitize(port_id);
      return QueryIntegers(port_id, "CurrentPos", buffer);
    case kInterrogateFactors:
      return QueryIntegers(port_id, "Factors", buffer);
    case kInterrogateId:
      return QueryOne(port_id, "PlotterId", buffer);
    case kInterrogateError:
      return QueryOne(port_id, "Error", buffer);
    case kInterrogateModel:
      return QueryOne(port_id, "Model", buffer);
    default:
      return 0;
  }
}
