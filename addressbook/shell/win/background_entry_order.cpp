/*
 * Sorts search entries on a detached worker thread and hands them back to the box's thread. Start
 * moves the entries into a Load held by both sides, the worker sets their order and posts the
 * number, and Take moves the result out.
 */
#include "addressbook/shell/win/background_entry_order.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/worker_thread.h"

namespace zentalo::addressbook {

// Shared by the box and the thread, so whichever ends last frees it.
struct BackgroundEntryOrder::Load {
  explicit Load(const ListBoxCollation& boxCollation) : collation(boxCollation) {}
  std::mutex lock;
  ListBoxCollation collation;
  Sorted sorted;
  bool done = false;
};

bool BackgroundEntryOrder::Start(SearchEntryList entries, std::size_t contactCount,
                                 const ListBoxCollation& collation, HWND box, UINT message, std::uint64_t number) {
  Cancel();
  auto load = std::make_shared<Load>(collation);
  load->sorted.entries = std::move(entries);
  load->sorted.contactCount = contactCount;
  zentalo::platform::WorkerThread worker;
  const bool started = worker.Start([load, box, message, number] {
    std::vector<std::uint32_t> order = SortedListBoxOrder(load->sorted.entries, load->collation);
    {
      // The sort itself runs without the lock, since Take leaves the entries alone until done is
      // set. Posting after the lock is released means the message finds the load finished.
      const std::lock_guard<std::mutex> hold(load->lock);
      load->sorted.entries.SetOrder(std::move(order));
      load->done = true;
    }
    // Nobody hears it when the box is gone.
    PostMessageW(box, message, static_cast<WPARAM>(number), 0);
  });
  if (!started) return false;
  worker.Detach();
  pending_ = std::move(load);
  pendingNumber_ = number;
  return true;
}

std::optional<BackgroundEntryOrder::Sorted> BackgroundEntryOrder::Take(std::uint64_t number) {
  if (!pending_ || number != pendingNumber_) return std::nullopt;
  std::optional<Sorted> sorted;
  {
    const std::lock_guard<std::mutex> hold(pending_->lock);
    if (!pending_->done) return std::nullopt;
    sorted = std::move(pending_->sorted);
  }
  Cancel();
  return sorted;
}

void BackgroundEntryOrder::Cancel() {
  // This drops only the box's share; a running thread keeps its own and sorts to the end. Number 0
  // stands for nothing pending, so loads need other numbers.
  pending_.reset();
  pendingNumber_ = 0;
}

}  // namespace zentalo::addressbook
