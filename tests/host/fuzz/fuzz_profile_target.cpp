// libFuzzer target of the profile reader, seeded with the example base's
// tesmira5.ini and device inis. The input is an ini text, optionally followed
// by "\xff" section "\xfe" key "\xfe" value for one edit. Every text must
// parse, write back byte for byte and parse again to the same reads; an edit must
// change exactly the key it names and survive the trip through the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/substitute/profile_file.h"

namespace {

using substitute::ProfileFile;

struct Probe {
  std::string section, key;
};

// What the host and the library read from these files, and the edit's key.
std::vector<Probe> Probes(const Probe& edit) {
  std::vector<Probe> probes = {
      {"plottersetup", "NumberDevices"}, {"plottersetup", "DeviceUsed"}, {"plottersetup", "Device0"},
      {"Preferences", "Units"},          {"Preferences", "Language"},    {"Ports", "COM1"},
      {"Setup", "plottername"},          {"Setup", "driver"},            {"Setup", "page"},
      {"Port Setup", "Port"},            {"generic", "MoveUp"},          {"generic", "MoveDn"},
  };
  probes.push_back(edit);
  return probes;
}

[[noreturn]] void Finding(const char* what, const Probe& probe) {
  std::fprintf(stderr, "finding: %s ([%s] %s)\n", what, probe.section.c_str(), probe.key.c_str());
  std::abort();
}

void ExpectSameReads(const ProfileFile& a, const ProfileFile& b, const std::vector<Probe>& probes, const char* what,
                     const Probe* except = nullptr) {
  for (const Probe& p : probes) {
    if (except != nullptr && substitute::SameName(p.section, except->section) && substitute::SameName(p.key, except->key))
      continue;
    if (a.Find(p.section, p.key) != b.Find(p.section, p.key)) Finding(what, p);
    if (a.GetInt(p.section, p.key, -7) != b.GetInt(p.section, p.key, -7)) Finding(what, p);
  }
}

// The edit of the input's tail, when it has one.
std::optional<std::pair<Probe, std::string>> EditOf(std::string_view tail) {
  std::size_t first = tail.find('\xfe');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = tail.find('\xfe', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  Probe probe{std::string(tail.substr(0, first)), std::string(tail.substr(first + 1, second - first - 1))};
  return std::make_pair(probe, std::string(tail.substr(second + 1)));
}

void CheckEdit(const ProfileFile& file, const Probe& probe, const std::string& value, const std::vector<Probe>& probes) {
  ProfileFile edited = file;
  if (!edited.Set(probe.section, probe.key, value)) {
    if (edited.Serialize() != file.Serialize()) Finding("a refused edit changed the text", probe);
    return;
  }
  if (edited.Find(probe.section, probe.key) != substitute::UnquoteProfileValue(value)) Finding("edit not read", probe);
  ProfileFile reread(edited.Serialize());
  if (reread.Find(probe.section, probe.key) != substitute::UnquoteProfileValue(value))
    Finding("edit lost in the text", probe);
  ExpectSameReads(file, edited, probes, "an edit changed another key", &probe);
  ExpectSameReads(edited, reread, probes, "an edited text reads differently");
  ProfileFile removed = reread;
  if (!removed.Remove(probe.section, probe.key)) Finding("an edited key cannot be removed", probe);
  ExpectSameReads(removed, ProfileFile(removed.Serialize()), probes, "a text after a removal reads differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\xff');
  std::string_view text = input.substr(0, split);
  std::optional<std::pair<Probe, std::string>> edit =
      split == std::string_view::npos ? std::nullopt : EditOf(input.substr(split + 1));
  Probe edited_key = edit ? edit->first : Probe{"Setup", "plottername"};
  std::vector<Probe> probes = Probes(edited_key);

  ProfileFile file(text);
  std::string written = file.Serialize();
  if (written != text) Finding("not written back as read", edited_key);
  ProfileFile again(written);
  if (again.Serialize() != written) Finding("a second trip changed the text", edited_key);
  ExpectSameReads(file, again, probes, "a written text reads differently");
  for (const Probe& p : probes) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    substitute::CopyToBuffer(file.GetString(p.section, p.key, ""), buffer, 8);
    if (std::memchr(buffer, '\0', 8) == nullptr || buffer[8] != 'x') Finding("copy out of bounds", p);
    (void)file.Keys(p.section);
  }
  if (edit) CheckEdit(file, edit->first, edit->second, probes);
  return 0;
}
