/*
 * Strips the marker from a text and looks the rest up in a catalog, with the stripped source as
 * the result whenever a later step fails.
 */
#include "host/substitute/translation.h"

#include "host/substitute/catalog.h"
#include "host/substitute/host_state.h"
#include "host/substitute/printf_check.h"

namespace substitute {

std::string Translate(const char* text) {
  std::string_view t = text == nullptr ? std::string_view{} : std::string_view(text);
  if (!t.starts_with(kTranslateMarker)) return std::string(t);
  std::string source(t.substr(kTranslateMarker.size()));
  if (!State().open) return source;
  std::string language = ApplicationIni().GetString("Preferences", "Language", "");
  std::shared_ptr<const Catalog> catalog = LoadCatalog(State().base_dir, language);
  if (!catalog) return source;
  std::optional<std::string> translation = catalog->Find(source);
  // With %s in place of %d, a caller's printf would read an argument of the wrong type.
  if (!translation || !SameConversions(source, *translation)) return source;
  return *translation;
}

}  // namespace substitute
