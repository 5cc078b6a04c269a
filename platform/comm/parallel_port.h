// The parallel ports LPT1 and LPT2 on Linux: a device path (the transport
// finds it in [Ports], transport/port_paths.h), opened for writing. A printer device reports its status
// through LPGETSTATUS; a FIFO or an existing regular file is accepted too
// (it reports no status), so that tests can read what was sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace comm {

// Comm error bits of a printer status (the values of the comm error word).
inline constexpr uint16_t kParallelTimeout = 0x0200;      // CE_PTO
inline constexpr uint16_t kParallelIoError = 0x0400;      // CE_IOE
inline constexpr uint16_t kParallelNotSelected = 0x0800;  // CE_DNS
inline constexpr uint16_t kParallelOutOfPaper = 0x1000;   // CE_OOP

// Opens a parallel port's device path for writing, not blocking. A FIFO
// without a reader is retried for up to wait_ms milliseconds. Returns a file
// descriptor, or -1 with errno set (ENODEV for a path that is neither a
// device, a FIFO nor an existing regular file).
int OpenParallelPath(const std::string& path, int wait_ms = 2000);

// Writes up to count bytes, waiting at most timeout_ms (negative: no limit)
// for the device to take some. Returns the bytes written (0 when the device
// took none in time), -1 with errno on an error. An existing regular file is
// appended to.
long WriteParallelPort(int fd, const void* data, std::size_t count, int timeout_ms);

// Comm error bits (above) of the printer's status, 0 when all is well or the
// device does not report a status (FIFO, file).
uint16_t ParallelPortErrors(int fd);

// Raw LPGETSTATUS status byte, -1 (errno set) when the device does not report one.
int ParallelPortStatus(int fd);
// Comm error bits of a raw status byte as ParallelPortStatus gives it (-1: 0).
uint16_t ParallelStatusErrors(int status);

// Closes the descriptor; 0, or -1 with errno.
int CloseParallelPort(int fd);

}  // namespace comm
