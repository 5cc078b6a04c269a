// Compares the printf conversions of two texts. Callers use translated texts
// as printf formats, so a translation may only be used when it asks for the
// same arguments, in the same order, as the text it replaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace substitute {

// The argument kinds the text's conversions consume, in order ("int",
// "unsigned", "double", "string", "char", "pointer", with length modifiers,
// and "int" for each '*' width or precision); "%%" consumes none. nullopt
// when a conversion is incomplete, positional ("%1$d"), "%n" or unknown.
std::optional<std::vector<std::string>> ConversionKinds(std::string_view text);

// True when both texts are well-formed formats asking for the same arguments.
bool SameConversions(std::string_view source, std::string_view translation);

}  // namespace substitute
