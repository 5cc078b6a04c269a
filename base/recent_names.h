// A memo of the last few lookups by a pair of names (a settings section and
// key): a long run of translations asks for the same few settings again and
// again, each spelled by the same string literal, so a hit is found by the
// names' addresses and confirmed by their texts, without building a key.
// Names are compared as given (the caller's spelling); a miss costs a
// linear look at kSlots entries.
#pragma once

#include <cstddef>
#include <string>

template <typename Value>
class RecentNames {
 public:
  static constexpr std::size_t kSlots = 16;

  // The value remembered for (first, second, extra), or null. The slot
  // after the last one found is looked at first: a loop that asks for the
  // same names in the same order finds each at once.
  const Value* Find(const char* first, const char* second, int extra = 0) const {
    for (std::size_t k = 1; k <= kSlots; ++k) {
      std::size_t i = (last_ + k) % kSlots;
      const Slot& s = slots_[i];
      if (s.used && s.first == first && s.second == second && s.extra == extra && Same(s.first_text, first) &&
          Same(s.second_text, second)) {
        last_ = i;
        return &s.value;
      }
    }
    return nullptr;
  }
  // Remembers value for (first, second, extra) in place of the oldest entry.
  void Remember(const char* first, const char* second, int extra, const Value& value) {
    Slot& s = slots_[next_];
    next_ = (next_ + 1) % kSlots;
    s.used = true;
    s.first = first;
    s.second = second;
    s.extra = extra;
    s.first_text = first;
    s.second_text = second;
    s.value = value;
    last_ = static_cast<std::size_t>(&s - slots_);
  }
  void Clear() {
    for (Slot& s : slots_) s.used = false;
  }

 private:
  // stored == text, read no further than text's end (names are short: a
  // loop of our own costs less than a call).
  static bool Same(const std::string& stored, const char* text) {
    std::size_t i = 0;
    for (; i < stored.size(); ++i) {
      if (stored[i] != text[i]) return false;
    }
    return text[i] == '\0';
  }
  struct Slot {
    bool used = false;
    const char* first = nullptr;
    const char* second = nullptr;
    int extra = 0;
    std::string first_text, second_text;  // the texts when remembered: an address reused for another name misses
    Value value{};
  };
  Slot slots_[kSlots];
  std::size_t next_ = 0;          // the slot Remember fills next
  mutable std::size_t last_ = kSlots - 1;  // the slot found last
};
