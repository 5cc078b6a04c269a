// The abort dialog: the modeless dialog that shows where a channel's output
// goes and how many bytes have gone (ABORTDLG), or what a capture has
// received (LISTENDLG); its Cancel, Pause, Down and line-function buttons act
// while the job runs, from inside the message pump of the abort flag.
// The open dialog is published through the abort-flag hooks
// (transport/abort_flag.h), so the pump knows where to route its messages.
#pragma once

#include <cstdint>

#include "platform/comm/line_status.h"
#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "transport/abort_flag.h"
#include "tesout/dialogs.h"

// The dialogs take the progress message kProgressMessage (1124, byte
// counter in lParam) of transport/output_channel.h.

// Control ids of the dialogs.
inline constexpr int kAbortDeviceNameId = 203;  // device name of the channel's port
inline constexpr int kAbortBytesId = 425;       // bytes sent or received
inline constexpr int kAbortStatusId = 426;      // status line
inline constexpr int kAbortPauseId = 2001;
inline constexpr int kAbortDownId = 2003;
inline constexpr int kAbortLineFunctionFirstId = 1001;  // 1001-1009: line function id-1000

namespace transport {

// The open abort or capture dialog: AbortDialogWindow() of transport/abort_flag.h.

// Sends `length` characters to the channel's port as immediate characters,
// ahead of the queued output; releases an XOFF hold for the time and sets it
// again. Pumps messages while the port is busy; stops when the abort flag is
// set.
void SendControlSequence(const char* text, int length);

// Shows the holds of `status` ("Waiting For: CTS DSR RLSD XON") in the status
// line of `dialog` (nothing when null) and sends it the progress message
// with the channel's byte counter.
void ShowWaitingFor(HWND dialog, const comm::LineStatus& status);

}  // namespace transport
