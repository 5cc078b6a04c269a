// --output: the job's bytes go to PATH through the channel's output stream.
//
// A regular file (or a new one) is written under a unique hidden temporary
// name beside it, created exclusively and never through a symbolic link,
// and renamed over PATH only when the job succeeded: a failed job leaves no
// file, and of two jobs with the same PATH each leaves one whole output. A
// symbolic link to a regular file is followed, so the file it names is the
// one replaced. Anything else that exists (a character or block device, a
// FIFO, a socket, or a link to one) is written directly, as is "-",
// standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/files/file_io.h"

class OutputCapture {
 public:
  OutputCapture() = default;
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Checks, before anything is sent, that PATH can take the output: not a
  // directory, its folder exists. False with *error naming what is wrong.
  static bool CheckPath(const std::string& path, std::string* error);

  // Opens the destination (the temporary file, or PATH itself); false with
  // *error set when it cannot. Opening a FIFO blocks until it has a reader.
  bool Open(const std::string& path, std::string* error);
  // Installs the output stream (TesSetOutputStream); EndPrinter removes it.
  void Install();
  // Sets the abort flag once `bytes` bytes have been taken (-1: never).
  void SetAbortPoint(long long bytes) { abort_point_ = bytes; }
  // Ends the output: flush and close, and for a temporary file sync and
  // rename it into place. False with *error on any write error.
  bool Commit(std::string* error);
  // Drops the temporary file; a direct destination gets what the job sent
  // (an aborted job's last commands) and is closed.
  void Discard();
  // A terminal PATH (a USB serial adapter, a pseudo-terminal) is put in raw
  // mode, its speed and format kept, so that no byte is changed on the way
  // (no \n made \r\n); its settings come back when the output closes.
  // False with *error when the terminal refuses. Nothing for other
  // destinations.
  bool SetTerminalRaw(std::string* error);
  // After SetTerminalRaw: the terminal's speed, format and flow control
  // set as the device's COM port would get them (TesSetTerminalLine), for
  // the rest of the output. False with *error when the terminal refuses
  // them. Nothing for other destinations, nor when the device's settings
  // give no serial line.
  bool SetDeviceLine(std::string* error);

  long long bytes() const { return bytes_; }
  // A write failed; the job was told to abort. failure() says why.
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  // Where the output goes, for the user: "standard output" or the path.
  std::string Destination() const;

 private:
  static void Receive(const char* data, std::size_t count, intptr_t self);
  void Take(const unsigned char* data, std::size_t count);
  bool Flush();
  void WriteOut(const unsigned char* data, std::size_t count);
  void Fail(int error_number);
  bool OpenTemporary(const std::string& target, std::string* error);
  void RestoreTerminal();

  int fd_ = -1;
  bool own_fd_ = false;  // false for standard output
  bool restore_terminal_ = false;  // saved_terminal_ goes back at the close
  termios saved_terminal_{};
  bool direct_ = false;  // written straight to PATH, no temporary file
  std::string path_;     // as given
  files::Replacement replacement_;  // a regular file's temporary, renamed over it at the commit
  std::vector<unsigned char> buffer_;  // kBufferBytes, of which used_ are taken
  std::size_t used_ = 0;
  long long bytes_ = 0;
  long long abort_point_ = -1;
  bool failed_ = false;
  std::string failure_;
};
