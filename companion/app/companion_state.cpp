/*
 * Guards the shared fields with one mutex: each reader returns a copy made under the lock, so
 * nothing handed out refers to fields another thread may change.
 */
#include "companion/app/companion_state.h"

namespace zentalo::companion {

StateFields CompanionState::Snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fields_;
}

std::string CompanionState::UserId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fields_.userId;
}

bool CompanionState::IsReady() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fields_.ready;
}

void CompanionState::SetReady(bool ready) {
  std::lock_guard<std::mutex> lock(mutex_);
  fields_.ready = ready;
}

}  // namespace zentalo::companion
