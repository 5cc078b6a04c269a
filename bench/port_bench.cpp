// The port send loop on real ports, beside floors in the same run. Not a
// test: it fails only when something could not run or the far end got
// other bytes than the job's.
//
//   bench_port serial SCRATCH_DIR BAUD BYTES [TXTHRESHOLD TXLUMPS [FLOW]]
//     A job through the output channel to COM1, a pseudo-terminal whose far
//     end a reader process empties at the line's rate (ten bits a byte), so
//     the line stays full; and the floor, a loop that writes the same bytes
//     to the terminal one byte per write. CPU time of the sending process
//     (user and system) per MB and per second of the run, and how long the
//     reader found the line empty while bytes were still due. FLOW is the
//     handshake letter of the port's mode text (x: XON/XOFF).
//   bench_port parallel SCRATCH_DIR BYTES [TXTHRESHOLD TXLUMPS]
//     A job to LPT1 on a FIFO (a reader process drains it) and on a regular
//     file, beside the same job to the file port: MB/s, and the ratio of
//     each time to the file port's.
//
// The job is pen-down moves of 10 to 14 bytes, one sendstr a line, as a
// driver sends them.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "bench/job_text.h"
#include "host/substitute/substitute_host.h"
#include "transport/output_channel.h"

namespace {

using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

uint64_t Fnv(uint64_t hash, const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return hash;
}
constexpr uint64_t kFnvStart = 1469598103934665603ull;

// What a reader process got, sent back through a pipe.
struct ReaderReport {
  uint64_t bytes = 0;
  uint64_t hash = kFnvStart;
  double idle_seconds = 0;  // the line had nothing although the reader was owed bytes
};

// A reader process: runs read_all(report) and hands the report back.
class Reader {
 public:
  explicit Reader(const std::function<void(ReaderReport*)>& read_all) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      ReaderReport report;
      read_all(&report);
      (void)!write(fds[1], &report, sizeof report);
      _exit(0);
    }
    close(fds[1]);
    pipe_ = fds[0];
  }
  // Waits for the reader's end; false when it gave no report.
  bool Finish(ReaderReport* report) {
    bool got = pipe_ >= 0 && read(pipe_, report, sizeof *report) == static_cast<ssize_t>(sizeof *report);
    if (pipe_ >= 0) close(pipe_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    return got;
  }

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
};

// Reads the terminal's master at bytes_per_second until `expected` bytes came.
void ReadAtLineRate(int master, double bytes_per_second, uint64_t expected, ReaderReport* r) {
  char buffer[4096];
  double credit = 0;
  bool started = false;
  Clock::time_point last = Clock::now();
  while (r->bytes < expected) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    credit = std::min(credit + elapsed * bytes_per_second, bytes_per_second * 0.01);  // at most 10 ms saved up
    const std::size_t want = std::min(sizeof buffer, static_cast<std::size_t>(credit));
    if (want == 0) continue;
    ssize_t n = read(master, buffer, want);
    if (n > 0) {
      started = true;
      credit -= static_cast<double>(n);
      r->bytes += static_cast<uint64_t>(n);
      r->hash = Fnv(r->hash, buffer, static_cast<std::size_t>(n));
    } else if (started && static_cast<std::size_t>(credit) >= want) {
      r->idle_seconds += elapsed;  // owed bytes, and none there
    }
  }
}

struct SendFigures {
  double wall = 0, cpu = 0;
  ReaderReport reader;
};

void PrintSerialRow(const char* sender, const SendFigures& f, std::size_t bytes) {
  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("| %s | %zu | %.2f | %.3f | %.2f %% | %.1f | %.3f |\n", sender, bytes, f.wall, f.cpu,
              100.0 * f.cpu / f.wall, 1000.0 * f.cpu / mb, f.reader.idle_seconds);
}

// The job through the channel: one sendstr a line, or (piece > 0) in
// bsendstr pieces of that many bytes, as the spooler hands its slices on.
bool SendJob(const std::string& job, std::size_t piece = 0) {
  OutputJobRecord record{};
  std::strncpy(record.document_path, "bench", sizeof record.document_path - 1);
  record.copies = 1;
  if (StartPrinter(nullptr, 0, &record) != 1) return false;
  for (std::size_t at = 0; at < job.size();) {
    std::size_t end = piece > 0 ? std::min(job.size(), at + piece) : job.find('\n', at) + 1;
    bsendstr(job.data() + at, static_cast<int32_t>(end - at));
    at = end;
  }
  return EndPrinter(nullptr) == 0;
}

// Writes the job to the terminal one byte per write, as plainly as can be.
bool FloorOneBytePerWrite(const std::string& slave, long baud, const std::string& job) {
  int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  cfsetspeed(&t, baud == 115200 ? B115200 : baud == 57600 ? B57600 : baud == 19200 ? B19200 : B9600);
  tcsetattr(fd, TCSANOW, &t);
  for (char c : job) {
    if (write(fd, &c, 1) != 1) {
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

int Serial(const std::string& dir, long baud, std::size_t bytes, const std::string& port_setup, const std::string& flow,
           const char* label) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  const std::string slave = ptsname(master);
  // Held open, so the master never sees the terminal hung up between senders.
  int keep = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  const std::string job = JobText(bytes);
  const uint64_t expected_hash = Fnv(kFnvStart, job.data(), job.size());
  const double rate = static_cast<double>(baud) / 10.0;
  WriteFile(dir + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=serial.ini\n[Ports]\nCOM1=" + slave + "\n");
  WriteFile(dir + "/serial.ini", "[Setup]\nplottername=Bench Serial\n[Port Setup]\nPort=0\ncommset=" +
                                     std::to_string(baud) + ",n,8,1" + (flow.empty() ? "" : "," + flow) + "\n" +
                                     port_setup);
  auto run = [&](const std::function<bool()>& send, SendFigures* f) {
    Reader reader([&](ReaderReport* r) { ReadAtLineRate(master, rate, job.size(), r); });
    const double cpu = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    bool sent = send();
    f->cpu = ProcessCpuSeconds() - cpu;
    bool read = reader.Finish(&f->reader);
    f->wall = Seconds(start);
    return sent && read && f->reader.bytes == job.size() && f->reader.hash == expected_hash;
  };
  SendFigures library, floor;
  if (TesHostOpen(dir.c_str()) != 1) return 1;
  substitute::SelectDevice(0);
  bool ok = run([&] { return SendJob(job); }, &library);
  TesHostClose();
  ok = run([&] { return FloorOneBytePerWrite(slave, baud, job); }, &floor) && ok;
  close(keep);
  close(master);
  if (!ok) {
    std::fprintf(stderr, "bench_port: the terminal's far end did not get the job's bytes\n");
    return 1;
  }
  std::printf("| sender | bytes | wall s | CPU s | CPU | CPU ms per MB | line idle s |\n|---|---|---|---|---|---|---|\n");
  PrintSerialRow(label, library, bytes);
  PrintSerialRow("floor: one byte per write", floor, bytes);
  std::printf("CPU per MB: library %.2f x the floor\n", library.cpu / floor.cpu);
  return 0;
}

void DrainFifo(const std::string& path, ReaderReport* r) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  static char buffer[1 << 16];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    r->bytes += static_cast<uint64_t>(n);
    r->hash = Fnv(r->hash, buffer, static_cast<std::size_t>(n));
  }
  close(fd);
}

uint64_t FileHash(const std::string& path, uint64_t* size) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  *size = text.size();
  return Fnv(kFnvStart, text.data(), text.size());
}

int Parallel(const std::string& dir, std::size_t bytes, const std::string& port_setup) {
  const std::string job = JobText(bytes);
  const uint64_t expected_hash = Fnv(kFnvStart, job.data(), job.size());
  const std::string fifo = dir + "/lp-fifo", file = dir + "/lp-file", out = dir + "/out";
  std::filesystem::remove(fifo);
  if (mkfifo(fifo.c_str(), 0600) != 0) return 1;
  std::filesystem::create_directories(out);
  struct Row {
    const char* name;
    std::string ini;
    bool to_fifo;
    std::size_t piece;
    double seconds = 0;
    bool ok = false;
  } rows[] = {
      {"file port (Port=6), a line a send", "[Port Setup]\nPort=6\nPath=" + out + "\nFile Name=job\nExtension=plt\n",
       false, 0},
      {"LPT1 to a FIFO, a line a send", "[Port Setup]\nPort=4\n" + port_setup, true, 0},
      {"LPT1 to a regular file, a line a send", "[Port Setup]\nPort=4\n" + port_setup, false, 0},
      {"LPT1 to a FIFO, 4 KiB a send", "[Port Setup]\nPort=4\n" + port_setup, true, 4096},
  };
  for (Row& row : rows) {
    const bool file_port = &row == &rows[0];
    const std::string lpt = row.to_fifo ? fifo : file;
    WriteFile(file, "");
    std::filesystem::remove(out + "/job.plt");
    WriteFile(dir + "/tesmira5.ini",
              "[plottersetup]\nNumberDevices=1\nDeviceUsed=0\nDevice0=lpt.ini\n[Ports]\nLPT1=" + lpt + "\n");
    WriteFile(dir + "/lpt.ini", "[Setup]\nplottername=Bench Parallel\nSkipFileDialog=2\n" + row.ini);
    if (TesHostOpen(dir.c_str()) != 1) return 1;
    substitute::SelectDevice(0);
    std::unique_ptr<Reader> reader;
    if (row.to_fifo) reader = std::make_unique<Reader>([&](ReaderReport* r) { DrainFifo(fifo, r); });
    const Clock::time_point start = Clock::now();
    bool sent = SendJob(job, row.piece);
    ReaderReport report;
    if (reader != nullptr) {
      sent = reader->Finish(&report) && sent;
    } else {
      report.hash = FileHash(file_port ? out + "/job.plt" : file, &report.bytes);
    }
    row.seconds = Seconds(start);
    TesHostClose();
    row.ok = sent && report.bytes == job.size() && report.hash == expected_hash;
    if (!row.ok) {
      std::fprintf(stderr, "bench_port: %s: the port did not get the job's bytes (%llu of %zu)\n", row.name,
                   static_cast<unsigned long long>(report.bytes), job.size());
      return 1;
    }
  }
  std::printf("| destination | bytes | s | MB/s | × the file port |\n|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %zu | %.3f | %.1f | %.2f |\n", row.name, bytes, row.seconds,
                static_cast<double>(bytes) / 1e6 / row.seconds, row.seconds / rows[0].seconds);
  }
  return 0;
}

int Usage() {
  std::fputs("usage: bench_port serial SCRATCH_DIR BAUD BYTES [TXTHRESHOLD TXLUMPS [FLOW]]\n"
             "       bench_port parallel SCRATCH_DIR BYTES [TXTHRESHOLD TXLUMPS]\n",
             stderr);
  return 2;
}

std::string PortSetup(int argc, char** argv, int at) {
  return argc == at + 2 ? std::string("TXThreshold=") + argv[at] + "\nTXLumps=" + argv[at + 1] + "\n" : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[1], dir = argv[2];
  std::filesystem::create_directories(dir);
  if (mode == "serial" && (argc == 5 || argc == 7 || argc == 8)) {
    const std::string flow = argc == 8 ? argv[7] : "";
    const std::string label = "library, TXThreshold " + std::string(argc >= 7 ? argv[5] : "100") + ", TXLumps " +
                              (argc >= 7 ? argv[6] : "1") + (flow.empty() ? "" : ", flow " + flow);
    return Serial(dir, std::atol(argv[3]), static_cast<std::size_t>(std::atol(argv[4])),
                  argc >= 7 ? PortSetup(7, argv, 5) : "", flow, label.c_str());
  }
  if (mode == "parallel" && (argc == 4 || argc == 6)) {
    return Parallel(dir, static_cast<std::size_t>(std::atol(argv[3])), PortSetup(argc, argv, 4));
  }
  return Usage();
}
