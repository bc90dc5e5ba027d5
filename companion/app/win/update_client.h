#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/worker_thread.h"

namespace zentalo::companion {

// One GET of `url` (http or https) through the system's preconfigured
// internet access (its proxy settings), under the client name
// "ZentaloPlugin", on a worker thread of its own so that the thread that
// asked is never held by the network.
//
// Connecting, sending and every wait for data are each bounded by
// `stepTimeoutMs` (set on the request itself, where every WinINet honours
// it). The whole request is bounded by the caller: it waits for done() with
// its own deadline and calls Cancel when that passes.
class UpdateRequest {
 public:
  UpdateRequest(const std::string& url, unsigned long stepTimeoutMs);
  UpdateRequest(const UpdateRequest&) = delete;
  UpdateRequest& operator=(const UpdateRequest&) = delete;
  // Cancels a request still under way; its worker ends on its own.
  ~UpdateRequest();

  // Signalled when the worker has ended; null when no worker could be
  // started, which counts as no response.
  HANDLE done() const { return worker_.handle(); }
  bool Finished() const;

  // Ends the request: its internet handles are closed, which makes a call
  // blocked on them return, and whatever it would have answered is dropped.
  void Cancel();

  // The first line of the body once done() is signalled; nothing when no
  // response came or the request was cancelled.
  std::optional<std::string> FirstLine() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  platform::WorkerThread worker_;
};

}  // namespace zentalo::companion
