/*
 * Writes each primitive as one text command for a device, either through snprintf or through the
 * hand-written append functions. Open must come first, as it sets the formats, scale and starting
 * label that Command uses; Play then feeds Command.
 */
#include "bench/baseline_job.h"

#include <cmath>
#include <cstdio>

#include "bench/number_format.h"

bool BaselineJob::Open(const BenchDevice& device, BaselineFormatter formatter, const std::string& path) {
  // Only the address is kept, so the device must outlive the job.
  device_ = &device;
  formatter_ = formatter;
  line_ = device.label_start;
  // With 2 decimals the factor is 0.01, so 1234 units print as 12.34.
  factor_ = std::pow(10.0, -device.decimals);
  std::string number = "%." + std::to_string(device.decimals) + "f";
  up_format_ = device.up_prefix + number + device.middle + number + device.end;
  down_format_ = device.down_prefix + number + device.middle + number + device.end;
  return file_.Open(path);
}

void BaselineJob::Command(bool up, int x, int y) {
  // Reserves room for the longest command; Commit below then keeps only the bytes written.
  char* at = file_.Reserve(kMostCommand);
  char* p = at;
  if (formatter_ == BaselineFormatter::kSnprintf) {
    int n = 0;
    if (device_->label_format[0] != '\0') n = std::snprintf(p, kMostCommand, device_->label_format, line_);
    n += std::snprintf(p + n, kMostCommand - n, up ? up_format_.c_str() : down_format_.c_str(), x * factor_,
                       y * factor_);
    p += n;
  } else {
    if (device_->label_format[0] != '\0') {
      // The bench labels are «N%d »: the letter, the number, a blank.
      *p++ = 'N';
      p = AppendInt(p, line_);
      *p++ = ' ';
    }
    p = AppendText(p, up ? device_->up_prefix : device_->down_prefix);
    p = AppendFixed(p, x, device_->decimals);
    p = AppendText(p, device_->middle);
    p = AppendFixed(p, y, device_->decimals);
    p = AppendText(p, device_->end);
  }
  file_.Commit(static_cast<std::size_t>(p - at));
  // Advances even when the device prints no labels.
  line_ += device_->label_increment;
}

void BaselineJob::Play(const Primitive* primitives, std::size_t count) {
  int resolution = device_->resolution;
  for (std::size_t i = 0; i < count; ++i) {
    const Primitive& p = primitives[i];
    Command(p.move, PlotterUnits(p.x, resolution), PlotterUnits(p.y, resolution));
  }
}
