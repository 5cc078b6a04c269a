/*
 * Turns catalog text into a lookup table and keeps the most recently loaded one. LoadCatalog
 * checks the language name, stamps the file and returns the kept table while path and stamp both
 * match; otherwise it reads and parses again. Callers share ownership, so a table they still hold
 * outlives its replacement in the cache.
 */
#include "host/substitute/catalog.h"

#include "host/substitute/file_stamp.h"
#include "host/substitute/host_notices.h"
#include "host/substitute/settings_read.h"

namespace substitute {
namespace {

// There is a single slot, so switching between two languages parses the file at each switch.
struct CachedCatalog {
  std::string path;
  FileStamp stamp;
  std::shared_ptr<const Catalog> catalog;
};

// A language names a file of lang/: no separators, no leading dot.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string DecodeCatalogField(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    // A backslash that ends the field has nothing to escape and is kept as it is.
    if (c != '\\' || i + 1 == field.size()) {
      out += c;
      continue;
    }
    char e = field[++i];
    switch (e) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += e; break;  // unknown escapes stay as written
    }
  }
  return out;
}

Catalog::Catalog(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed is still parsed; the empty remainder then ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    // The line is split before decoding, so an escaped tab in the source text does not end the
    // field. Further raw tabs belong to the translation. emplace leaves an existing entry alone,
    // which is what lets the first one win.
    entries_.emplace(DecodeCatalogField(line.substr(0, tab)), DecodeCatalogField(line.substr(tab + 1)));
  }
}

std::optional<std::string> Catalog::Find(std::string_view source) const {
  auto it = entries_.find(source);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<const Catalog> LoadCatalog(const std::string& base_dir, const std::string& language) {
  static CachedCatalog cached;
  if (!PlainFileName(language)) return nullptr;
  std::string path = base_dir + "/lang/" + language + ".cat";
  // Stamped before reading, so a change made during the read shows up as a different stamp at the
  // next call.
  FileStamp stamp = StampOf(path);
  if (!stamp.exists) return nullptr;
  if (cached.catalog && cached.path == path && cached.stamp == stamp) return cached.catalog;
  SettingsRead read = ReadSettingsFile(path);
  if (read.status != SettingsRead::kRead) {
    std::string problem = DescribeSettingsRead(path, read);
    // Remembered as an empty catalog, so the notice comes once per version.
    if (!problem.empty()) HostNotice(problem);
    cached = CachedCatalog{path, stamp, std::make_shared<const Catalog>(std::string_view{})};
    return cached.catalog;
  }
  cached = CachedCatalog{path, stamp, std::make_shared<const Catalog>(read.text)};
  return cached.catalog;
}

}  // namespace substitute
