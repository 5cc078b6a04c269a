// The one output channel of the process: every byte the library sends to a
// machine goes through it. StartPrinter opens it on the destination of the
// device's plot-head data (COM or LPT port, output file, DOS device file,
// spool file, printer device, or a send callback), sendstr/bsendstr deliver
// the job's strings, EndPrinter closes it. In recording mode (the NC output
// manager) strings become NC command records in "simfile.sim" instead.
//
// Single user-interface thread; no locks. The state is a plain module-wide
// record so that the serial layer, the abort dialog, capture and the
// movement primitives can read and update the fields they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/output_job.h"
#include "transport/send_status.h"
#include "tesout/output.h"

// Port indexes of the plot-head data.
inline constexpr int kPortCom1 = 0;        // 0..3: COM1..COM4
inline constexpr int kPortLpt1 = 4;        // 4..5: LPT1..LPT2
inline constexpr int kPortFile = 6;        // output file
inline constexpr int kPortWindowsDevice = 7;

// Channel modes.
inline constexpr int kChannelOutput = 1;   // opened by StartPrinter
inline constexpr int kChannelCapture = 2;  // opened by ListenPort

// Port ids of the comm layer: COMn = n-1, LPTn = 128+n-1, -1 = none.
inline constexpr int kNoPort = -1;
inline constexpr int kLptPortIdBase = 128;

// Window message carrying the byte counter (lParam) to the abort and capture dialogs.
inline constexpr uint32_t kProgressMessage = 1124;  // WM_USER + 100

struct OutputChannel {
  int32_t port_index = 1;        // 0..7, from LoadPlotHeadData; also set by ListenPort
  int32_t spool_mode = 0;        // effective spool mode, 0 when spooling does not apply
  int32_t port_id = kNoPort;     // open comm port, kNoPort when none
  int file_handle = -1;          // output file or DOS device (file descriptor), -1 when none
  int recording_file = -1;       // simfile.sim in recording mode (file descriptor), -1 when none
  HDC device_context = nullptr;  // printer device of port index 7
  bool open_failed = false;      // opening the port failed
  int32_t channel_mode = 0;      // kChannelOutput or kChannelCapture, 0 before the first open
  int32_t no_dialog = 0;         // second argument of StartPrinter
  HWND owner = nullptr;          // owner of the channel's message boxes
  const char* dialog_template = "ABORTDLG";  // "ABORTDLG" for output, "LISTENDLG" for capture
  char driver_name[kOutputJobDriverNameSize] = {};  // copy of the job record's driver name
  int64_t byte_counter = 0;        // bytes delivered so far
  int64_t next_progress_mark = 0;  // byte count at which the next progress message goes out
  int32_t progress_step = 1000;    // bytes between progress messages ([Port Setup] "UpdateFreq")
  int32_t byte_limit = 0;          // [Port Setup] "ByteLimit" (0 = none); used by the movement primitives
  uint16_t transmit_threshold = 100;  // most bytes allowed in the port's output queue
  uint16_t transmit_lump = 1;         // [Port Setup] "TXLumps", read and kept; writes go out in blocks
  uint16_t error_report_mask = 0;     // comm error bits shown to the user
  int32_t settings_mode = -1;         // settings mode of the last OpenComPort
  uint32_t stall_timeout_ms = 60000;  // ms a port may take nothing before the user is asked ("StallTimeout")
  TsSendCallback send_callback = nullptr;
  intptr_t callback_value = 0;
  TesOutputStream output_stream = nullptr;
  intptr_t stream_value = 0;
  bool paused = false;     // set and cleared by the abort dialog's Pause button
  bool recording = false;  // recording mode, set by the NC output manager
  bool delivered = false;         // some bytes of the job went out (since StartPrinter)
  bool delivery_failed = false;   // a write to the destination failed: nothing more is tried
};

// The module-wide channel state.
OutputChannel& Channel();

// Device name of a port index ("COM1" ... "LPT2", "File", "Windows Device");
// "" outside 0..7.
const char* PortDeviceName(int port_index);

// Recording mode: while set, StartPrinter opens simfile.sim and every string
// sent becomes one NC command record.
void SetRecordingMode(bool on);
bool InRecordingMode();

// The end of the job that closing the channel sends first (the pending
// travel and the job's end commands): a step the front end registers when
// the library loads, so that the channel knows nothing of jobs. Without one
// EndPrinter only closes.
void RegisterJobEndStep(void (*step)());

// True while a send callback takes the output (each string one block).
bool SendCallbackInstalled();
// True while a send callback or an output stream takes the output: the
// channel then opens nothing.
bool HostTakesOutput();

// The common send routine of sendstr and bsendstr: count 0 = text length.
// The status says what happened (transport/send_status.h); its value is
// what the exports return: 0 for nothing sent, the abort flag when aborted,
// else the byte counter (or 1 when a progress message went out). May block
// while paused.
transport::SendStatus SendBytes(const char* data, int count);
// SendBytes' value: the exports' classic result.
int SendOutput(const char* data, int count);
