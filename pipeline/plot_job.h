// The substitute host's output job: the host side of a plot, in the order
// the host calls the library (load the driver, pen data, cut data, open the
// channel, set up the transform, start the job, the primitives with their
// pen, depth and tool changes, pauses between copies, tiles for a design
// larger than the media, end the job, close the channel).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "tesout/device_in_use.h"
#include "pipeline/job_options/plot_choices.h"
#include "tesout/cut_data.h"

struct JobPreview;

struct PlotOptions {
  std::string base_dir;     // the substitute host's base directory
  int device = kDeviceInUse;  // device number; kDeviceInUse: [plottersetup] "DeviceUsed"
  std::string output;       // when set: all output goes to this file
  std::string design;       // the design to plot
  bool progress = false;    // print a progress line on stderr
  bool force = false;       // plot even when the device has faulty command templates
  bool dialog = false;      // run the Plot dialog first; the job uses the record it filled
  PlotChoices choices;      // job options written into the job's records (after the dialog)
  // With --output: the job is aborted, as by the abort button, once this
  // many bytes have gone out (-1: never). The abort point of tests.
  long long abort_at_byte = -1;
  // When set, the job's cut data in place of the device's stored record
  // (the desktop window's own record, which its Plot options edit).
  const CutData* cut = nullptr;
  // Called as the job goes on with the design commands played so far.
  void (*on_progress)(long commands) = nullptr;
};

// Plots the design. Returns the exit status: 0 done, 1 failed or aborted,
// with *error holding a one-line message.
int RunPlot(const PlotOptions& options, std::string* error);

// As RunPlot, but once the host is set up (its cut service plays
// options.design; without a design nothing is read) `run` is called in
// place of the host's cut; its result 0 is a failure, with *error set by
// run or else the job's error.
int RunWithHost(const PlotOptions& options, const std::function<int()>& run, std::string* error);

// As RunWithHost, on a base the caller opened (TesHostOpen) and keeps open
// (the desktop window runs every job and preview of its session this way).
int RunOnOpenHost(const PlotOptions& options, const std::function<int()>& run, std::string* error);

// Plays the job of options.design on its device as the job would, with
// every call going to a record (pipeline/job_preview.h) instead of the
// library: no job is opened, nothing is sent. The base must be open (as
// for RunOnOpenHost). Returns 0, or 1 with *error (the job's own checks).
int PreviewOnOpenHost(const PlotOptions& options, JobPreview* preview, std::string* error);

// Where the last job's output went ("COM1 (/dev/ttyS0)", a file path,
// "standard output"); "" when its channel did not open.
std::string LastJobDestination();

// The bytes the job running (else the last job) has sent: counted where
// --output writes them, else by the library's channel.
long long JobBytesSent();

// Lists the installed devices of a base directory, one line each:
// number, name, port and driver. Returns 0, or 1 with *error.
int ListDevices(const std::string& base_dir, std::FILE* out, std::string* error);
