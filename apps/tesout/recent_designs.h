// The desktop window's recent designs, kept in the user's base directory
// (recent_designs.txt: one absolute path a line, the newest first, at most
// kMostRecentDesigns), so that the next session lists them too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kMostRecentDesigns = 8;
inline constexpr const char* kRecentDesignsFile = "recent_designs.txt";

// The list kept in base_dir; empty when there is none (or it cannot be read).
std::vector<std::string> LoadRecentDesigns(const std::string& base_dir);

// path (made absolute) first in list, once, the list cut to its length.
void AddRecentDesign(std::vector<std::string>* list, const std::string& path);

// Writes the list into base_dir (a temporary file, then a rename); false
// with *error when it cannot.
bool SaveRecentDesigns(const std::string& base_dir, const std::vector<std::string>& list, std::string* error);
