// The text design format as a DesignStream: the DesignReader itself.
#pragma once

#include "pipeline/formats/design_stream.h"

class TextDesignStream : public DesignStream {
 public:
  bool Open(const std::string& path) { return reader_.Open(path); }
  bool Next(DesignCommand* command) override { return reader_.Next(command); }
  const std::string& error() const override { return reader_.error(); }
  long line_number() const override { return reader_.line_number(); }

 private:
  DesignReader reader_;
};
