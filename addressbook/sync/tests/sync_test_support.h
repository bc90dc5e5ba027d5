#pragma once

#include <string>
#include <utility>

#include "addressbook/sync/sync_engine.h"

namespace zentalo::addressbook::sync {

// New UIDs that say where they came from: "<prefix>1", "<prefix>2", ...
class CountingUids : public UidSource {
 public:
  explicit CountingUids(std::string prefix = "new-", std::string suffix = std::string())
      : prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}
  std::string NewUid() override { return prefix_ + std::to_string(++count_) + suffix_; }

 private:
  std::string prefix_;
  std::string suffix_;
  int count_ = 0;
};

class IgnoredProgress : public SyncProgress {
 public:
  void Progress(std::size_t, std::size_t) override {}
};

}  // namespace zentalo::addressbook::sync
