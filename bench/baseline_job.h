// The baselines: the same command stream as the library's generic driver
// produces for the bench devices, written by a minimal generator into a
// buffer and out with large writes. Two number formatters: snprintf (the
// C library's cost) and the hand-written one of number_format.h (the floor).
#pragma once

#include <cstddef>
#include <string>

#include "bench/bench_devices.h"
#include "bench/buffered_file.h"
#include "bench/segments.h"

enum class BaselineFormatter { kSnprintf, kHandWritten };

class BaselineJob {
 public:
  // Creates (truncates) the output file; false when it cannot.
  bool Open(const BenchDevice& device, BaselineFormatter formatter, const std::string& path);
  // Writes the command of each primitive.
  void Play(const Primitive* primitives, std::size_t count);
  // Writes what is buffered and closes the file; false when a write failed.
  bool Finish() { return file_.Close(); }

 private:
  void Command(bool up, int x, int y);

  static constexpr std::size_t kMostCommand = 128;
  const BenchDevice* device_ = nullptr;
  BaselineFormatter formatter_ = BaselineFormatter::kSnprintf;
  int line_ = 0;
  double factor_ = 1.0;  // plotter units -> printed value
  std::string up_format_, down_format_;  // snprintf forms of the two moves
  BufferedFile file_;
};
