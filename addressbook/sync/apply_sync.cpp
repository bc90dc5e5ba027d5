#include "addressbook/sync/apply_sync.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addressbook/sync/contact_merge.h"

namespace zentalo::addressbook::sync {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Finds the contacts the changes mean, each at most once.
class ContactFinder {
 public:
  explicit ContactFinder(const std::vector<Person>& contacts) : contacts_(contacts), taken_(contacts.size(), false) {
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      if (contacts[i].card() != nullptr) {
        byCard_[contacts[i].card().get()] = i;
      } else {
        unsynced_.emplace(contacts[i].AllText(), i);
      }
    }
  }

  std::size_t Find(const SyncedContact& change) {
    if (change.cardBefore != nullptr) {
      const auto it = byCard_.find(change.cardBefore.get());
      if (it == byCard_.end() || taken_[it->second]) return kNone;
      taken_[it->second] = true;
      return it->second;
    }
    const auto range = unsynced_.equal_range(change.before.AllText());
    for (auto it = range.first; it != range.second; ++it) {
      if (!taken_[it->second] && contacts_[it->second] == change.before) {
        taken_[it->second] = true;
        return it->second;
      }
    }
    return kNone;
  }

 private:
  const std::vector<Person>& contacts_;
  std::vector<bool> taken_;
  std::unordered_map<const SyncedCard*, std::size_t> byCard_;
  std::unordered_multimap<std::string_view, std::size_t> unsynced_;
};

}  // namespace

bool ApplySyncResult(AddressDoc& doc, const SyncResult& result) {
  std::vector<Person>& contacts = doc.contacts();
  bool changed = false;
  std::vector<bool> removed(contacts.size(), false);
  std::vector<Person> added;
  {
    ContactFinder finder(contacts);
    for (const SyncedContact& change : result.changes) {
      if (change.kind == SyncedContact::Kind::kAdd) {
        added.push_back(change.after);
        continue;
      }
      const std::size_t i = finder.Find(change);
      if (i == kNone) continue;  // removed while the sync ran
      Person& contact = contacts[i];
      const bool editedMeanwhile = contact != change.before;
      if (change.kind == SyncedContact::Kind::kRemove) {
        if (editedMeanwhile) {
          contact.SetCard(nullptr);
        } else {
          removed[i] = true;
        }
      } else if (editedMeanwhile) {
        bool conflicted = false;
        Person merged = MergeFields(change.before, contact, change.after, conflicted);
        merged.SetCard(change.after.card());
        contact = std::move(merged);
      } else {
        contact = change.after;
      }
      changed = true;
    }
  }
  if (!added.empty()) changed = true;
  // The removals after every contact was found: indices stay as they were.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    if (removed[i]) continue;
    if (kept != i) contacts[kept] = std::move(contacts[i]);
    ++kept;
  }
  contacts.resize(kept);
  for (Person& person : added) contacts.push_back(std::move(person));

  SyncState& state = doc.sync();
  const bool stateChanged = state.syncToken != result.state.syncToken || state.ctag != result.state.ctag ||
                            result.removedSeen != result.state.removed.size();
  std::vector<SyncedCard> removedCards = result.state.removed;
  for (std::size_t r = result.removedSeen; r < state.removed.size(); ++r) removedCards.push_back(state.removed[r]);
  state.syncToken = result.state.syncToken;
  state.ctag = result.state.ctag;
  state.removed = std::move(removedCards);
  if (changed) {
    doc.NoteAllContactsReplaced(true);
  } else if (stateChanged) {
    doc.SetModifiedFlag();
  }
  return changed || stateChanged;
}

}  // namespace zentalo::addressbook::sync
