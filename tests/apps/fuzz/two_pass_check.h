// What the libFuzzer targets of the design readers share: a finding stops
// the run with its reason; the checking pass (ScanDesign) runs over the
// input, then a second reader over the same source must agree with it and
// hand out only commands the target's check accepts.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pipeline/design_bounds.h"
#include "pipeline/design_reader.h"
#include "pipeline/design_source.h"

namespace fuzz {

[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

inline bool Length(double v) { return std::isfinite(v) && std::fabs(v) <= DesignReader::kMaxLengthCm; }

// The first pass over data as the design `name`, made current for the
// readers that open it by name.
struct FirstPass {
  DesignSource source;
  DesignBounds bounds;
  std::string error;  // "" when the design was good
};

// Runs the checking pass into *pass; a finding when the source cannot be
// opened or the error does not start with the design's name.
inline void ScanInput(const char* name, const uint8_t* data, size_t size, FirstPass* pass) {
  std::string error;
  if (!pass->source.OpenBytes(name, std::string(reinterpret_cast<const char*>(data), size), &error)) Finding(error);
  pass->source.MakeCurrent();
  if (!ScanDesign(name, &pass->bounds, &pass->error) && pass->error.rfind(std::string(name) + ":", 0) != 0) {
    Finding("error without the name: " + pass->error);
  }
}

// Reads every command of reader (anything with Next(DesignCommand*) and
// error()), checks each with check and compares the count and the error
// with the first pass.
template <class Reader, class Check>
void CompareSecondPass(Reader& reader, const FirstPass& pass, Check check) {
  DesignCommand c;
  long commands = 0;
  while (reader.Next(&c)) {
    check(c);
    ++commands;
  }
  // The first pass also refuses a design that draws nothing, which a
  // reader of the text format hands out without an error.
  std::string error = reader.error();
  if (error.empty() && pass.bounds.empty) error = pass.source.path() + ": the design draws nothing";
  if (commands != pass.bounds.commands || error != pass.error) {
    Finding("the second pass disagrees: " + std::to_string(commands) + " commands, \"" + reader.error() + "\"");
  }
}

}  // namespace fuzz
