// tesout: plots designs through the output-driver library on the substitute host.
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/tesout/design_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tesout plot DESIGN | tesout devices\n");
    return 2;
  }
  std::fprintf(stderr, "tesout: not built yet\n");
  return 2;
}
