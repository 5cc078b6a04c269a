// The display form of the library's texts. A text that begins with the
// marker "(*v*)" loses it and is looked up in the catalog of the language
// named by the application ini [Preferences] "Language"; a translation is
// used only when its printf conversions match the source's (callers use the
// result as a format). Unmarked texts and unknown texts stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace substitute {

inline constexpr std::string_view kTranslateMarker = "(*v*)";

// The display form of text (null reads as empty).
std::string Translate(const char* text);

}  // namespace substitute
