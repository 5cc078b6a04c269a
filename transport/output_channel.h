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

#include "platform/tes_api.h"
#include "platform/win_types.h"
#include "transport/output_job.h"
#include "transport/send_status.h"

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

extern "C" {
// Send callback installed by TsSetPort: called with a counted block (16-bit
// little-endian byte count, then the bytes) and the callback value. The
// block is valid only during the call.
typedef void(TES_API* TsSendCallback)(const void* block, intptr_t value);
// Output stream installed by TesSetOutputStream: called with the bytes
// themselves and the stream value; the bytes are valid only during the call.
typedef void(TES_API* TesOutputStream)(const char* data, size_t count, intptr_t value);
}

struct OutputChannel {
  int32_t port_index = 1;        // 0..7, from LoadPlotHeadData; also set by ListenPort
  int32_t spool_mode = 0;        // effective spool mode, 0 when spooling does not apply
  int32_t port_id = kNoPort;     // open comm port, -1 when none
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
  uint16_t transmit_lump = 1;         // most bytes handed to one port write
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

// Opens the output channel for a job. no_dialog: no abort dialog and no
// spooling. Returns 1 when open, 0 when opening failed or was cancelled.
TES_EXPORT int TES_API StartPrinter(HWND owner, int32_t no_dialog, OutputJobRecord* job);
// Sends a zero-terminated text; 0 for an empty text (outside recording mode).
TES_EXPORT int TES_API sendstr(const char* text);
// Sends count bytes (0 = text length).
TES_EXPORT int TES_API bsendstr(const char* bytes, int32_t count);
// Flushes the pending movement, ends the job and closes the channel.
// Returns 1 when the port failed to open or the job was aborted, else 0.
TES_EXPORT int TES_API EndPrinter(HWND owner);
// The channel's port id (-1 when none).
TES_EXPORT int TES_API GetPortID(void);
// The channel's file handle (-1 when none): for the output file, the
// descriptor of the job's temporary file, which takes the chosen name at
// EndPrinter; every byte sent so far has been written to it.
TES_EXPORT int TES_API GetFileHandle(void);
// Bytes delivered through the channel since the job's StartPrinter, as its
// progress dialog counts them: how a host shows a job's progress.
TES_EXPORT int64_t TES_API TesBytesSent(void);
// Where the open channel's output goes, for the user: "COM1 (/dev/ttyS0)",
// "LPT1 (/dev/lp0)", the output file's final path, "the spooler for COM1
// (...)", or "" for a send callback or no open channel. Copies it cut to
// size - 1 bytes into buffer; returns its whole length.
TES_EXPORT int TES_API TesOutputDestination(char* buffer, int size);
// Why the last job's port could not be opened ("COM1 (/dev/ttyUSB0): no
// such device: is the machine connected and switched on?"), "" when it was
// or the failure was not the port's. Copied as TesOutputDestination copies.
TES_EXPORT int TES_API TesOutputOpenFailure(char* buffer, int size);
// Sets a terminal that a host writes a job to itself (a USB serial adapter
// given as the output) as the device's COM port would be set: the speed,
// data format and flow control of its port settings (the device ini's
// [Port Setup] "commset" with its handshake letter and "handshaking"
// override, else the profile's entry of its COM port), on a raw line.
// Returns 1 when set, 0 when the device sets up no serial line (no
// "commset", a port other than COM) and the terminal is left as it is,
// -1 with errno set when the terminal refuses or does not keep them.
TES_EXPORT int TES_API TesSetTerminalLine(int fd);
// Installs a send callback for the next job (null removes it, and any
// output stream); returns 1.
TES_EXPORT int TES_API TsSetPort(TsSendCallback callback, intptr_t value);
// As TsSetPort, for a host that takes the output as one stream of bytes:
// each send calls stream(data, count, value) with the bytes as they are, no
// block copied around them, and strings may come joined (a line's label
// with its line). Replaces a send callback; null removes the stream. EndPrinter
// removes it too. Returns 1.
TES_EXPORT int TES_API TesSetOutputStream(TesOutputStream stream, intptr_t value);
