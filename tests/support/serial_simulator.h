// A device on the far end of a pseudo-terminal, for the serial tests: the
// port under test opens the terminal's slave path (configured in [Ports]);
// the simulator holds the master, receives and records every byte in a
// thread of its own, and can answer, send XOFF/XON, stop reading or hang up.
// The master runs in packet mode, so the simulator hears when the terminal
// stops and starts the port's output: what the kernel did with an XOFF is
// known without guessing at how long it took.
#pragma once

#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How long a test waits for bytes on their way between the port and the
// device: only a hang takes that long, however loaded the machine.
constexpr int kDeviceWaitMs = 60000;

class SerialSimulator {
 public:
  SerialSimulator();
  ~SerialSimulator();
  SerialSimulator(const SerialSimulator&) = delete;
  SerialSimulator& operator=(const SerialSimulator&) = delete;

  // Path of the terminal the port opens.
  const std::string& port_path() const { return path_; }

  // Everything received so far, in order.
  std::string Received() const;
  std::size_t ReceivedCount() const;
  // Waits until at least count bytes have arrived (at most timeout_ms).
  bool WaitForBytes(std::size_t count, int timeout_ms) const;
  // Waits until everything the port wrote before the call has arrived (at
  // most timeout_ms): a mark written to the terminal after it comes through
  // behind the port's bytes, and is dropped from what was received.
  bool WaitForAllWritten(int timeout_ms);

  // Sends bytes to the port now.
  void Send(const std::string& bytes);
  // Sends reply each time query arrives.
  void Answer(const std::string& query, const std::string& reply);
  void ClearAnswers();
  // Once `after` bytes have arrived (at once when they have), sends XOFF,
  // and XON hold_ms after the terminal stopped the port's output (10 s
  // later still when it never does).
  void XoffAt(std::size_t after, int hold_ms);
  // True while the terminal holds the port's output after the XOFF: it
  // stopped it and no XON went out yet.
  bool Holding() const;
  // Sends the XON now (the device is ready again before hold_ms passed).
  void SendXonNow();
  // True once the XON went out when the port's output stopped after the
  // XOFF and nothing but the XON started it again: the port kept the hold
  // (a port that re-applied its settings or resumed output itself fails).
  bool HeldUntilXon() const;
  // Bytes the port had sent when the XOFF went out (SIZE_MAX before).
  std::size_t CountAtXoff() const;
  // Waits (at most timeout_ms) until the terminal has stopped the port's
  // output after the XOFF; false when it has not.
  bool WaitForOutputStopped(int timeout_ms) const;
  // Stops or resumes reading: a stalled device lets the terminal fill up.
  void SetReading(bool reading);
  // Once `after` bytes have arrived, closes the terminal: the line hangs up.
  void HangUpAt(std::size_t after);
  bool HungUp() const;

  // Sends chunk again and again, as fast as the port takes it, until
  // StopStreaming (a device that never stops talking).
  void StreamRepeatedly(const std::string& chunk);
  void StopStreaming();

  // The port's line settings as the terminal holds them.
  termios LineSettings() const;
  // Notes the line settings once `after` bytes have arrived (while the port
  // still sends, when more than the terminal's buffers hold is to come).
  void NoteSettingsAt(std::size_t after);
  // The settings noted; false before they were.
  bool NotedSettings(termios* t) const;

 private:
  void Run();
  void AfterReceiving(std::size_t old_size);
  void HearFlowStatus(unsigned char status);
  void SendXoffWhenDue();
  void SendXonWhenDue();
  void WriteToPort(const std::string& bytes);

  std::string path_;
  int master_ = -1;
  int keep_open_ = -1;  // a slave descriptor that keeps the terminal up between opens
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::string received_;
  std::vector<std::pair<std::string, std::string>> answers_;
  std::size_t xoff_at_ = static_cast<std::size_t>(-1);
  int hold_ms_ = 0;
  std::size_t count_at_xoff_ = static_cast<std::size_t>(-1);
  std::chrono::steady_clock::time_point xon_due_{};
  std::chrono::steady_clock::time_point xon_latest_{};
  bool xoff_sent_ = false;
  bool xon_sent_ = false;
  bool output_stopped_ = false;   // the terminal stopped the port's output after the XOFF
  bool started_early_ = false;    // and started it again before the XON
  std::size_t hang_up_at_ = static_cast<std::size_t>(-1);
  std::size_t note_settings_at_ = static_cast<std::size_t>(-1);
  bool settings_noted_ = false;
  termios noted_settings_{};
  bool hung_up_ = false;
  bool reading_ = true;
  std::string stream_chunk_;
  bool stop_ = false;
  std::thread thread_;
};
