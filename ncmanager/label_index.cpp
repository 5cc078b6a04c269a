#include "ncmanager/label_index.h"

int LabelIndex::NumberedBefore(const CommandStore& store, std::size_t i) {
  std::size_t block = i / kLabelIndexEvery;
  if (block >= before_.size()) {
    // Count on from the last record counted up to the block.
    std::size_t target = block * kLabelIndexEvery;
    std::size_t count = target - std::min(noted_, target) + 1;
    bool read = store.ForEach(noted_, count, [&](std::size_t k, const NcCommandRecord& r) {
      Note(k, r);
      return k < target;
    });
    if (!read) return -1;
    if (block >= before_.size()) before_.resize(block + 1, running_);  // past the end: all of them
  }
  int n = before_[block];
  std::size_t from = block * kLabelIndexEvery;
  bool read = store.ForEach(from, i - from, [&](std::size_t, const NcCommandRecord& r) {
    if (r.Label[0] != '\0') ++n;
    return true;
  });
  return read ? n : -1;
}

void LabelIndex::ChangedFrom(std::size_t i) {
  // Keep the counts of the blocks that begin at or before i (they count
  // only records before i).
  std::size_t keep = i / kLabelIndexEvery + 1;
  if (before_.size() > keep) before_.resize(keep);
  if (noted_ > i) {
    // Count on again from the last kept block's start.
    std::size_t restart = (before_.empty() ? 0 : before_.size() - 1) * kLabelIndexEvery;
    running_ = before_.empty() ? 0 : before_.back();
    if (!before_.empty()) before_.pop_back();
    noted_ = restart;
  }
}
