// Where list line i's number comes from without reading the store before
// it: the count of labelled records (numbered lines) before every
// kLabelIndexEvery-th record, filled by a pass over the store and extended
// when a later line is asked for. Changes of the store forget the counts
// after the changed record.
#pragma once

#include <cstddef>
#include <vector>

#include "ncmanager/command_store.h"

inline constexpr std::size_t kLabelIndexEvery = 256;  // records between counts (a 92 KB read at most)

class LabelIndex {
 public:
  // Record k of a pass that reads the store from record 0 in order.
  void Note(std::size_t k, const NcCommandRecord& record) {
    if (k % kLabelIndexEvery == 0 && k / kLabelIndexEvery == before_.size()) before_.push_back(running_);
    if (k + 1 > noted_ && record.Label[0] != '\0') ++running_;
    if (k + 1 > noted_) noted_ = k + 1;
  }
  // How many of records 0 .. i - 1 of store have a label; -1 when the
  // store cannot be read.
  int NumberedBefore(const CommandStore& store, std::size_t i);
  // Records from i on changed: the counts after record i are forgotten.
  void ChangedFrom(std::size_t i);
  void Clear() { ChangedFrom(0); }

 private:
  std::vector<int> before_;  // before_[b]: labelled records among 0 .. b * kLabelIndexEvery - 1
  int running_ = 0;          // labelled records among 0 .. noted_ - 1
  std::size_t noted_ = 0;    // records counted so far, in order
};
