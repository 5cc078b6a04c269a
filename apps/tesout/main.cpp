// tesout: plots designs through the output-driver library on the substitute
// host. Exit status 0 on success, 1 when the job failed or was aborted, 2 for
// usage errors.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/tesout/check_device.h"
#include "apps/tesout/plot_job.h"

namespace {

const char kUsage[] =
    "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] DESIGN\n"
    "       tesout devices [--base DIR]\n"
    "       tesout check-device [--base DIR] [--device N]\n";

// The user's base directory, else the example base shipped with the program.
std::string DefaultBase() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string user = config != nullptr && *config ? std::string(config) + "/tesout"
                                                  : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config/tesout";
  if (access((user + "/tesmira5.ini").c_str(), R_OK) == 0) return user;
#ifdef TES_EXAMPLE_BASE
  return TES_EXAMPLE_BASE;
#else
  return user;
#endif
}

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "tesout: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseDevice(const char* text, int* device) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0 || n > 9999) return false;
  *device = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  std::string command = argv[1];
  if (command == "-h" || command == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  PlotOptions options;
  options.base_dir = DefaultBase();
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--base") {
      const char* v = value("--base");
      if (v == nullptr) return Usage("--base needs a directory");
      options.base_dir = v;
    } else if (a == "--device") {
      const char* v = value("--device");
      if (v == nullptr || !ParseDevice(v, &options.device)) return Usage("--device needs a device number");
    } else if (a == "--output") {
      const char* v = value("--output");
      if (v == nullptr || *v == '\0') return Usage("--output needs a file path");
      options.output = v;
    } else if (a == "--force") {
      options.force = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (options.design.empty()) {
      options.design = a;
    } else {
      return Usage("only one design can be plotted at a time");
    }
  }
  std::string error;
  if (command == "devices") {
    if (!options.design.empty()) return Usage("devices takes no design");
    int status = ListDevices(options.base_dir, stdout, &error);
    if (status != 0) std::fprintf(stderr, "tesout: %s\n", error.c_str());
    return status;
  }
  if (command == "check-device") {
    if (!options.design.empty()) return Usage("check-device takes no design");
    int status = CheckDevice(options.base_dir, options.device, stdout, &error);
    if (status != 0 && !error.empty()) std::fprintf(stderr, "tesout: %s\n", error.c_str());
    return status;
  }
  if (command != "plot") return Usage(("unknown command " + command).c_str());
  if (options.design.empty()) return Usage("plot needs a design");
  options.progress = isatty(STDERR_FILENO) != 0;
  int status = RunPlot(options, &error);
  if (status != 0) {
    std::fprintf(stderr, "tesout: %s\n", error.c_str());
  } else if (!options.output.empty()) {
    std::fprintf(stderr, "tesout: output written to %s\n", options.output.c_str());
  }
  return status;
}
