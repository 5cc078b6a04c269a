// Translation catalogs: <base>/lang/<Language>.cat, one entry a line,
//   source<TAB>translation
// where source is a text without its "(*v*)" marker. In both fields "\t",
// "\n", "\r" and "\\" stand for a tab, a line feed, a carriage return and a
// backslash. Lines starting with '#', empty lines and lines without a tab
// are ignored; the first entry of a source text wins. The file is UTF-8.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace substitute {

class Catalog {
 public:
  Catalog() = default;
  // Parses catalog text.
  explicit Catalog(std::string_view text);
  // The translation of source, when the catalog has one.
  std::optional<std::string> Find(std::string_view source) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// Decodes the escapes of one catalog field.
std::string DecodeCatalogField(std::string_view field);

// The catalog for a language name, read from <base_dir>/lang/<language>.cat
// and kept until the file changes; null when the language is empty, not a
// plain file name, or has no catalog. A catalog that is not a regular file of
// at most 4 MiB is not read (a host notice says why): texts stay untranslated.
std::shared_ptr<const Catalog> LoadCatalog(const std::string& base_dir, const std::string& language);

}  // namespace substitute
