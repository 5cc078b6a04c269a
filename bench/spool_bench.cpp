// Spooled throughput: a job of 10^6 command lines sent through the output
// channel (sendstr, one line a call) into a spool file, and the spool file
// sent by tesout-spooler to a FIFO (LPT1 in [Ports]), each as a ratio to the
// same lines written by the channel straight to an output file (port 6).
// Prints a table of medians over the rounds. Not a test: it fails only when
// something could not run or the bytes at the FIFO differ from the job.
//
// usage: bench_spool SPOOLER_PROGRAM SCRATCH_DIR [LINES] [ROUNDS]
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/substitute/substitute_host.h"
#include "transport/output_channel.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The job: pen-down moves, one per line.
std::vector<std::string> JobLines(long count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  unsigned x = 12345;
  for (long i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    lines.push_back("PD" + std::to_string(x % 40000) + "," + std::to_string((x >> 8) % 30000) + ";\n");
  }
  return lines;
}

// Device 0: the output file; device 1: spooled into <scratch>/spool for
// LPT1, which [Ports] puts on the FIFO.
void WriteBase(const std::string& dir) {
  WriteFile(dir + "/tesmira5.ini",
            "[plottersetup]\nNumberDevices=2\nDeviceUsed=0\nDevice0=direct.ini\nDevice1=spooled.ini\n"
            "[Ports]\nLPT1=" + dir + "/fifo\n");
  WriteFile(dir + "/direct.ini", "[Setup]\nplottername=Bench Direct\nSkipFileDialog=2\n[Port Setup]\nPort=6\nPath=" +
                                     dir + "\nFile Name=direct\nExtension=plt\n");
  WriteFile(dir + "/spooled.ini", "[Setup]\nplottername=Bench Spooled\n[Port Setup]\nPort=4\nSpool=2\nRemoteSpool=" +
                                      dir + "/spool\nTXThreshold=65535\nTXLumps=65535\n");
}

// Sends the job through the channel on device n; returns seconds, -1 on failure.
double SendJob(int device, const std::vector<std::string>& lines) {
  substitute::SelectDevice(device);
  OutputJobRecord job{};
  std::strncpy(job.document_path, "bench", sizeof job.document_path - 1);
  job.copies = 1;
  auto start = Clock::now();
  if (StartPrinter(nullptr, 0, &job) != 1) return -1;
  for (const std::string& line : lines) sendstr(line.c_str());
  if (EndPrinter(nullptr) != 0) return -1;
  return Seconds(start);
}

// Runs the spooler once over the spool directory while a thread drains the
// FIFO; returns seconds, -1 on failure; *received: the bytes read.
double RunSpooler(const std::string& program, const std::string& dir, long long* received) {
  std::thread reader([&] {
    int fd = open((dir + "/fifo").c_str(), O_RDONLY);
    char buffer[1 << 16];
    long long n = 0;
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;) n += got;
    if (fd >= 0) close(fd);
    *received = n;
  });
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), "--base", dir.c_str(), "--spool-dir", (dir + "/spool").c_str(),
          "--once", "--foreground", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Seconds(start);
  // A reader still waiting for a writer that never came is released here.
  int unblock = open((dir + "/fifo").c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0) close(unblock);
  reader.join();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_spool SPOOLER_PROGRAM SCRATCH_DIR [LINES] [ROUNDS]\n");
    return 2;
  }
  const std::string program = argv[1], dir = argv[2];
  const long count = argc > 3 ? std::atol(argv[3]) : 1000000;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
  std::filesystem::create_directories(dir + "/spool");
  WriteBase(dir);
  std::filesystem::remove(dir + "/fifo");
  if (mkfifo((dir + "/fifo").c_str(), 0644) != 0) {
    std::perror("mkfifo");
    return 1;
  }
  if (TesHostOpen(dir.c_str()) != 1) return 1;
  const std::vector<std::string> lines = JobLines(count);
  long long job_bytes = 0;
  for (const std::string& line : lines) job_bytes += static_cast<long long>(line.size());

  std::vector<double> direct, spooled, sent, writer_ratio, spooler_ratio;
  for (int round = 0; round < rounds; ++round) {
    double d = SendJob(0, lines);
    double w = SendJob(1, lines);
    long long received = 0;
    double s = RunSpooler(program, dir, &received);
    if (d < 0 || w < 0 || s < 0) {
      std::fprintf(stderr, "bench_spool: round %d failed (direct %.3f, spool %.3f, spooler %.3f)\n", round, d, w, s);
      return 1;
    }
    if (received != job_bytes) {
      std::fprintf(stderr, "bench_spool: the FIFO got %lld bytes of %lld\n", received, job_bytes);
      return 1;
    }
    direct.push_back(d);
    spooled.push_back(w);
    sent.push_back(s);
    writer_ratio.push_back(w / d);
    spooler_ratio.push_back(s / d);
  }
  TesHostClose();
  const double mb = static_cast<double>(job_bytes) / 1e6;
  std::printf("%ld lines, %.1f MB, median of %d rounds\n\n", count, mb, rounds);
  std::printf("| stage | s | MB/s | ÷ straight to the file (≤ 1.5) |\n|---|---|---|---|\n");
  std::printf("| straight to the file (port 6) | %.3f | %.1f | 1.00 |\n", Median(direct), mb / Median(direct));
  std::printf("| writer to the spool file | %.3f | %.1f | %.2f |\n", Median(spooled), mb / Median(spooled),
              Median(writer_ratio));
  std::printf("| spool file to the FIFO (tesout-spooler) | %.3f | %.1f | %.2f |\n", Median(sent), mb / Median(sent),
              Median(spooler_ratio));
  return 0;
}
