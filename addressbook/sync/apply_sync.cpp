#include "addressbook/sync/apply_sync.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addressbook/sync/contact_merge.h"
#include "addressbook/sync/dav_href.h"

namespace zentalo::addressbook::sync {

namespace {

// Each removal moves every later contact: past a few, they are made at once
// and the window told that anything may differ.
constexpr std::size_t kRemovalsToldOneByOne = 8;

// A contact removed while its upload ran: the card waiting for its
// deletion takes the ETag the upload got, so the deletion goes through.
void FollowRemovedCard(SyncState& state, const SyncedCardPtr& card) {
  if (card == nullptr) return;
  const std::string href = CanonicalHref(card->href);
  for (SyncedCard& removed : state.removed) {
    if (CanonicalHref(removed.href) == href) removed = *card;
  }
}

}  // namespace

bool ApplySyncBatches(AddressDoc& doc, const SyncBatch* batches, std::size_t count) {
  std::vector<Person>& contacts = doc.contacts();
  SyncState& state = doc.sync();
  bool changed = false;
  // Found by id once for all the batches: a batch's changes never name a
  // contact an earlier one added.
  // Made at the first change that names one: a first sync's batches bring
  // new contacts alone.
  std::unordered_map<ContactId, std::size_t, ContactIdHash> byId;
  const auto findContact = [&](const ContactId& id) {
    if (byId.empty() && !contacts.empty()) {
      byId.reserve(contacts.size());
      for (std::size_t i = 0; i < contacts.size(); ++i) byId.emplace(contacts[i].id(), i);
    }
    return id.empty() ? byId.end() : byId.find(id);
  };

  std::vector<bool> removed(contacts.size(), false);
  std::vector<bool> edited(contacts.size(), false);
  std::size_t removedCount = 0;
  std::vector<Person> added;
  bool stateChanged = false;
  for (const SyncBatch* batch = batches; batch != batches + count; ++batch) {
    for (const SyncedContact& change : batch->changes) {
      if (change.kind == SyncedContact::Kind::kAdd) {
        added.push_back(change.after);
        added.back().SetId(NewContactId());
        continue;
      }
      const auto found = findContact(change.contact);
      if (found == byId.end() || removed[found->second]) {
        if (change.kind == SyncedContact::Kind::kUpdate) FollowRemovedCard(state, change.after.card());
        continue;  // removed while the sync ran
      }
      Person& contact = contacts[found->second];
      const bool editedMeanwhile = contact != change.before;
      if (change.kind == SyncedContact::Kind::kRemove) {
        if (editedMeanwhile) {
          contact.SetCard(nullptr);  // sent anew by the next sync
        } else {
          removed[found->second] = true;
          ++removedCount;
        }
      } else {
        Person now;
        if (editedMeanwhile) {
          bool conflicted = false;
          now = MergeFields(change.before, contact, change.after, conflicted);
        } else {
          now = change.after;
        }
        now.SetCard(change.after.card());
        now.SetId(contact.id());
        // An upload's answer brings the card alone: nothing shown changed.
        if (now != contact) edited[found->second] = true;
        contact = std::move(now);
      }
      changed = true;
    }
    for (const std::string& href : batch->removedDone) {
      const auto it = std::find_if(state.removed.begin(), state.removed.end(),
                                   [&](const SyncedCard& card) { return card.href == href; });
      if (it != state.removed.end()) {
        state.removed.erase(it);
        stateChanged = true;
      }
    }
    for (const ContactId& id : batch->accepted) {
      const auto it = std::remove_if(state.refused.begin(), state.refused.end(),
                                     [&](const RefusedUpload& upload) { return upload.contact == id; });
      stateChanged = stateChanged || it != state.refused.end();
      state.refused.erase(it, state.refused.end());
    }
    for (const RefusedUpload& upload : batch->refused) {
      state.refused.erase(std::remove_if(state.refused.begin(), state.refused.end(),
                                         [&](const RefusedUpload& old) { return old.contact == upload.contact; }),
                          state.refused.end());
      state.refused.push_back(upload);
      stateChanged = true;
    }
  }
  if (!added.empty()) changed = true;
  if (!changed) {
    if (stateChanged) doc.SetModifiedFlag();
    return stateChanged;
  }
  if (removedCount > kRemovalsToldOneByOne) {
    // The removals after every contact was found: indices stay as they were.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      if (removed[i]) continue;
      if (kept != i) contacts[kept] = std::move(contacts[i]);
      ++kept;
    }
    contacts.resize(kept);
    for (Person& person : added) contacts.push_back(std::move(person));
    doc.NoteAllContactsReplaced(true);
    return true;
  }
  // Each change told as it is made, so that the window follows a few
  // without building its lists anew: the changes first, while the numbers
  // are as they were, the removals from the last, then the new contacts.
  doc.SetModifiedFlag();
  ContactsChange note;
  note.bySync = true;
  note.kind = ContactsChange::Kind::kChanged;
  for (std::size_t i = 0; i < edited.size(); ++i) {
    if (!edited[i] || removed[i]) continue;
    note.contactNumber = static_cast<std::uint32_t>(i + 1);
    doc.NoteContactsChanged(note);
  }
  note.kind = ContactsChange::Kind::kRemoved;
  for (std::size_t i = removed.size(); i-- > 0;) {
    if (!removed[i]) continue;
    contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
    note.contactNumber = static_cast<std::uint32_t>(i + 1);
    doc.NoteContactsChanged(note);
  }
  if (!added.empty()) {
    note.kind = ContactsChange::Kind::kAdded;
    note.contactNumber = static_cast<std::uint32_t>(contacts.size() + 1);
    note.count = static_cast<std::uint32_t>(added.size());
    for (Person& person : added) contacts.push_back(std::move(person));
    doc.NoteContactsChanged(note);
  }
  return true;
}

bool ApplySyncBatch(AddressDoc& doc, const SyncBatch& batch) { return ApplySyncBatches(doc, &batch, 1); }

bool ApplySyncResult(AddressDoc& doc, const SyncResult& result) {
  const bool changed = ApplySyncBatches(doc, result.batches.data(), result.batches.size());
  if (!result.stateReached) return changed;
  SyncState& state = doc.sync();
  if (state.syncToken == result.syncToken && state.ctag == result.ctag) return changed;
  state.syncToken = result.syncToken;
  state.ctag = result.ctag;
  doc.SetModifiedFlag();
  return true;
}

}  // namespace zentalo::addressbook::sync
