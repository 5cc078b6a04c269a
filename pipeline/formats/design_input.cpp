#include "pipeline/formats/design_input.h"

#include "pipeline/formats/dxf_reader.h"
#include "pipeline/formats/hpgl_reader.h"
#include "pipeline/formats/source_bytes.h"
#include "pipeline/formats/svg_reader.h"
#include "pipeline/formats/text_stream.h"

DesignFormat ResolveDesignFormat(const std::string& path, const DesignReadOptions& options, std::string* error) {
  if (options.format != DesignFormat::Auto) return options.format;
  DesignFormat by_name = FormatFromExtension(path);
  if (by_name != DesignFormat::Auto) return by_name;
  SourceBytes bytes;
  if (!bytes.Open(path, error)) return DesignFormat::Auto;
  std::string head = bytes.Head(512);
  if (!bytes.error().empty()) {
    *error = bytes.error();
    return DesignFormat::Auto;
  }
  return FormatFromContent(head);
}

namespace {

template <typename Stream, typename... Args>
std::unique_ptr<DesignStream> Opened(const std::string& path, std::string* error, Args... args) {
  auto stream = std::make_unique<Stream>(args...);
  if (!stream->Open(path)) {
    *error = stream->error();
    return nullptr;
  }
  return stream;
}

}  // namespace

std::unique_ptr<DesignStream> OpenDesignStream(const std::string& path, const DesignReadOptions& options,
                                               std::string* error) {
  error->clear();
  switch (ResolveDesignFormat(path, options, error)) {
    case DesignFormat::Hpgl:
      return Opened<HpglReader>(path, error, options.hpgl_units_per_inch);
    case DesignFormat::Svg:
      return Opened<SvgReader>(path, error);
    case DesignFormat::Dxf:
      return Opened<DxfReader>(path, error, options.dxf_unit_cm);
    case DesignFormat::Text:
      return Opened<TextDesignStream>(path, error);
    case DesignFormat::Auto:
      break;
  }
  return nullptr;
}

std::unique_ptr<DesignStream> OpenDesignStream(const std::string& path, std::string* error) {
  return OpenDesignStream(path, CurrentDesignReadOptions(), error);
}
