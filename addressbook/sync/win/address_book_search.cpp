#include "addressbook/sync/win/address_book_search.h"

#include <mutex>
#include <utility>

#include "platform/secret_text.h"
#include "platform/worker_thread.h"

namespace zentalo::addressbook::sync {

// Shared by the dialog and the thread, so whichever ends last frees it.
struct AddressBookSearch::Run {
  std::string server;
  std::string userName;
  std::string password;
  CancelFlag cancel{false};
  std::mutex lock;
  Answer answer;
  bool done = false;
};

bool AddressBookSearch::Start(const std::string& server, const std::string& userName, const std::string& password,
                              HWND window, UINT message) {
  Cancel();
  auto run = std::make_shared<Run>();
  run->server = server;
  run->userName = userName;
  run->password = password;
  const std::uint32_t number = ++lastNumber_;
  AddressBookFinder& finder = finder_;
  zentalo::platform::WorkerThread worker;
  const bool started = worker.Start([run, &finder, window, message, number] {
    Answer answer;
    answer.status = finder.Find(run->server, run->userName, run->password, answer.found, run->cancel);
    zentalo::platform::WipeSecret(run->password);
    {
      const std::lock_guard<std::mutex> hold(run->lock);
      run->answer = std::move(answer);
      run->done = true;
    }
    // Nobody hears it when the dialog has gone.
    PostMessageW(window, message, static_cast<WPARAM>(number), 0);
  });
  if (!started) {
    zentalo::platform::WipeSecret(run->password);
    return false;
  }
  worker.Detach();
  pending_ = std::move(run);
  pendingNumber_ = number;
  return true;
}

std::optional<AddressBookSearch::Answer> AddressBookSearch::Take(WPARAM number) {
  if (!pending_ || number != pendingNumber_) return std::nullopt;
  std::optional<Answer> answer;
  {
    const std::lock_guard<std::mutex> hold(pending_->lock);
    if (!pending_->done) return std::nullopt;
    answer = std::move(pending_->answer);
  }
  pending_.reset();
  pendingNumber_ = 0;
  return answer;
}

void AddressBookSearch::Cancel() {
  if (pending_) pending_->cancel = true;
  pending_.reset();
  pendingNumber_ = 0;
}

}  // namespace zentalo::addressbook::sync
