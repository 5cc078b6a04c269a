// One output job through the library's real exports, as a host runs it: a
// base directory with one bench device, the substitute host on it, the
// generic driver loaded, the output channel open on the device's output
// file, on a send callback or on "simfile.sim" in recording mode), the
// transform set up and the job started. Primitives then go through
// DEV_PlotMoveTo/DEV_PlotLineTo.
#pragma once

#include <cstddef>
#include <string>

#include "bench/bench_devices.h"
#include "bench/buffered_file.h"
#include "bench/segments.h"

enum class JobOutput {
  kFile,       // the device's output file (port index 6)
  kCallback,   // a send callback (TsSetPort) writing a buffered file, as the tesout program does
  kRecording,  // recording mode: NC command records in simfile.sim
};

class LibraryJob {
 public:
  // base_dir must exist; the device ini and application ini are written
  // there, and the output file is <base_dir>/<file_name>.out.
  LibraryJob(const BenchDevice& device, std::string base_dir, std::string file_name,
             JobOutput output = JobOutput::kFile);
  ~LibraryJob();
  LibraryJob(const LibraryJob&) = delete;
  LibraryJob& operator=(const LibraryJob&) = delete;

  // Opens the host, loads the driver, opens the channel and starts the job.
  // False with error() set when a step fails.
  bool Start();
  // One world primitive (cm).
  void Play(const Primitive& p);
  void Play(const Primitive* primitives, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Play(primitives[i]);
  }
  // Ends the job, closes the channel, unloads the driver and closes the host.
  bool Finish();

  // Where the job's bytes went: the output file, or simfile.sim.
  std::string OutputPath() const;
  const std::string& error() const { return error_; }

 private:
  const BenchDevice& device_;
  std::string base_dir_;
  std::string file_name_;
  JobOutput output_;
  BufferedFile callback_file_;
  bool host_open_ = false;
  bool job_open_ = false;
  std::string error_;
};

// Whole contents of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::string& path);
// Size of a file in bytes, -1 when it does not exist.
long long FileSize(const std::string& path);
// Writes a whole file; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& text);
