#include "apps/tesout/recent_designs.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/files/file_io.h"

std::vector<std::string> LoadRecentDesigns(const std::string& base_dir) {
  std::vector<std::string> list;
  std::ifstream in(base_dir + "/" + kRecentDesignsFile);
  for (std::string line; list.size() < kMostRecentDesigns && std::getline(in, line);) {
    if (!line.empty() && line[0] == '/' && std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
  }
  return list;
}

void AddRecentDesign(std::vector<std::string>* list, const std::string& path) {
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  std::string absolute = real ? real.get() : path;
  if (absolute.empty() || absolute.find('\n') != std::string::npos) return;
  list->erase(std::remove(list->begin(), list->end(), absolute), list->end());
  list->insert(list->begin(), absolute);
  if (list->size() > kMostRecentDesigns) list->resize(kMostRecentDesigns);
}

bool SaveRecentDesigns(const std::string& base_dir, const std::vector<std::string>& list, std::string* error) {
  std::string text;
  for (const std::string& path : list) text += path + "\n";
  files::Replacement file;
  if (!file.Create(base_dir + "/" + kRecentDesignsFile, "recent-", files::LinkRule::kRefuse, error)) return false;
  if (!files::WriteAll(file.fd(), text.data(), text.size())) {
    *error = base_dir + "/" + kRecentDesignsFile + ": " + std::strerror(errno);
    return false;
  }
  return file.Commit(error);
}
