/*
 * Holds the contacts of one file in memory and carries them between disk and the observers. Open
 * reads the file's bytes, parses them into contacts_ and sync_ and clears the modified flag; the
 * editing methods change those members, set the flag and then notify. Save turns the same members
 * back into bytes and has the file replaced. A file that read as damaged sets damagedUncopied_,
 * which makes Save copy it aside first and keeps SnapshotSave from handing out a save.
 */
#include "addressbook/store/address_doc.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "addressbook/store/contact_file.h"

namespace zentalo::addressbook {

namespace {
// Plenty for a folder a person looks after; beyond it we refuse to save
// rather than write over an earlier copy.
constexpr unsigned kMaxDamagedCopies = 999;
}  // namespace

// 0 and 1 both give the plain ".damaged" name, so numbering shows from the second copy on: n = 2
// gives ".damaged-2".
std::string DamagedCopyPath(const std::string& path, unsigned n) {
  return n <= 1 ? path + ".damaged" : path + ".damaged-" + std::to_string(n);
}

std::string CorruptionMessage(const std::string& userContactFilePath) {
  return "Data File is corrupted or of wrong version.\nPlease replace or delete " +
         userContactFilePath;
}

AddressDoc::AddressDoc(ContactFileSystem& files, DocumentHost& host) : files_(files), host_(host) {}

bool AddressDoc::Open(const std::string& path) {
  // A save of this file that was cut short left its new file behind.
  files_.DiscardUnfinishedSave(path);
  std::string bytes;
  std::string error;
  if (!files_.ReadWhole(path, bytes, error)) {
    host_.ShowError("Cannot open the contact file " + path + ".\n" + error);
    // No member has been assigned yet, so the earlier contacts, path and modified flag are intact.
    return false;
  }
  // Read into a fresh array: records the reading never reaches must not
  // keep contacts of a file opened earlier.
  std::vector<Person> loaded;
  SyncState sync;
  // A damaged read ends before the sections that follow the records, so no stored ids or cards are
  // taken from such a file.
  const bool damaged = ReadContactFile(bytes, loaded, sync, *codePage_) == ContactFileRead::kDamaged;
  contacts_ = std::move(loaded);
  sync_ = std::move(sync);
  // A file from before ids, or written by another program: ids from now
  // on, kept with the next save.
  GiveIds();
  path_ = path;
  // Ids handed out just above do not count as a change: SaveModified will not write the file for
  // their sake alone.
  modified_ = false;
  damagedUncopied_ = damaged;
  damagedCopyPath_.clear();
  // The message first: the observers' work follows what the user was told.
  if (damaged) host_.ShowError(CorruptionMessage(userContactFilePath_));
  Notify(ContactsChange::Kind::kAllReplaced);
  return true;
}

void AddressDoc::AddObserver(ContactsObserver* observer) {
  // Notify calls through each pointer without a check, so null must never get into the list.
  if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void AddressDoc::RemoveObserver(ContactsObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void AddressDoc::Notify(ContactsChange::Kind kind, std::uint32_t number) {
  ContactsChange change;
  change.kind = kind;
  change.contactNumber = number;
  Notify(change);
}

void AddressDoc::Notify(const ContactsChange& change) {
  // A copy: an observer may remove itself while it is told.
  const std::vector<ContactsObserver*> observers = observers_;
  for (ContactsObserver* observer : observers) observer->OnContactsChanged(change);
}

void AddressDoc::AddContact(const Person& person) {
  contacts_.push_back(person);
  // Replaces whatever id `person` brought along, so adding a copy of an existing contact does not
  // leave two with one id.
  contacts_.back().SetId(NewContactId());
  modified_ = true;
  // After the append the size is the new contact's number: a third contact sits at index 2 and is
  // announced as 3.
  Notify(ContactsChange::Kind::kAdded, static_cast<std::uint32_t>(contacts_.size()));
}

void AddressDoc::ReplaceContact(std::uint32_t number, const Person& person) {
  // Numbers start at 1, and 0 - 1 would wrap round to a huge index.
  if (number == 0 || number > contacts_.size()) return;
  // An edit never parts a contact from its card on the sync server.
  SyncedCardPtr card = person.card() != nullptr ? person.card() : contacts_[number - 1].card();
  // Card and id are both taken before the assignment below, which overwrites them.
  const ContactId id = contacts_[number - 1].id();
  contacts_[number - 1] = person;
  contacts_[number - 1].SetCard(std::move(card));
  contacts_[number - 1].SetId(id);
  modified_ = true;
  Notify(ContactsChange::Kind::kChanged, number);
}

void AddressDoc::RemoveContact(std::uint32_t number) {
  if (number == 0 || number > contacts_.size()) return;
  // Has to come before the erase, while the contact still holds its card.
  KeepRemovedCard(contacts_[number - 1]);
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(number - 1));
  modified_ = true;
  Notify(ContactsChange::Kind::kRemoved, number);
}

void AddressDoc::RemoveAllContacts() {
  for (const Person& person : contacts_) KeepRemovedCard(person);
  contacts_.clear();
  modified_ = true;
  Notify(ContactsChange::Kind::kAllReplaced);
}

void AddressDoc::KeepRemovedCard(const Person& person) {
  // Copied by value, since the contact is about to go. The file writer stores these cards under
  // number 0, which tells them from cards of present contacts.
  if (person.card() != nullptr) sync_.removed.push_back(*person.card());
}

void AddressDoc::GiveIds() {
  std::unordered_set<ContactId, ContactIdHash> seen;
  seen.reserve(contacts_.size());
  for (Person& person : contacts_) {
    // The first holder of an id keeps it: with ids A, A and none, the second and third contacts
    // get new ones. The insert in the condition also records each id met for the first time.
    if (person.id().empty() || !seen.insert(person.id()).second) {
      person.SetId(NewContactId());
      seen.insert(person.id());
    }
  }
}

std::size_t AddressDoc::IndexOf(const ContactId& id) const {
  // An empty id means "no id" and must not match a contact that has none.
  if (id.empty()) return npos;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    if (contacts_[i].id() == id) return i;
  }
  return npos;
}

void AddressDoc::NoteAllContactsReplaced(bool modified) {
  GiveIds();
  // False leaves the flag as it was; it does not clear an earlier change.
  if (modified) modified_ = true;
  Notify(ContactsChange::Kind::kAllReplaced);
}

void AddressDoc::NoteContactsChanged(const ContactsChange& change) {
  modified_ = true;
  Notify(change);
}

// Tries the names in order and takes the first free one: with ".damaged" and ".damaged-2" present,
// the third try makes ".damaged-3". Any failure other than a taken name ends the search, and the
// false result stops Save before it writes.
bool AddressDoc::KeepDamagedFile() {
  for (unsigned n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string candidate = DamagedCopyPath(path_, n);
    std::string error;
    switch (files_.CopyIfAbsent(path_, candidate, error)) {
      case ContactFileSystem::CopyResult::kCopied:
        // From here on saves go straight to the file, so the copy is made once per opened damaged
        // file.
        damagedUncopied_ = false;
        damagedCopyPath_ = candidate;
        host_.Log("DamagedContactFileKept: " + candidate);
        return true;
      case ContactFileSystem::CopyResult::kTargetExists:
        continue;
      case ContactFileSystem::CopyResult::kFailed:
        host_.ShowError("The contact file " + path_ +
                        " was not saved: its damaged contents could not be kept as " + candidate +
                        ".\n" + error);
        return false;
    }
  }
  host_.ShowError("The contact file " + path_ +
                  " was not saved: there is no free name left to keep its damaged contents.");
  return false;
}

std::function<bool(std::string& error)> AddressDoc::SnapshotSave() const {
  if (path_.empty() || damagedUncopied_) return nullptr;
  // Copies share their text and cards with the document's records.
  auto contacts = std::make_shared<const std::vector<Person>>(contacts_);
  auto sync = std::make_shared<const SyncState>(sync_);
  ContactFileSystem* files = &files_;
  const zentalo::CodePage* codePage = codePage_;
  const std::string path = path_;
  // Captures no `this`: later edits to the document do not reach this save. The file system and
  // code page are held by plain pointer and must outlive the returned function.
  return [contacts, sync, files, codePage, path](std::string& error) {
    std::string bytes;
    if (!WriteContactFile(*contacts, *sync, bytes, *codePage)) {
      error = "a contact is too large";
      return false;
    }
    return files->ReplaceWhole(path, bytes, error);
  };
}

bool AddressDoc::Save() {
  // Runs ahead of the path check too, so the hook is called even when there is nothing to write
  // to.
  if (beforeSave_) beforeSave_();
  if (path_.empty()) return false;
  if (damagedUncopied_ && !KeepDamagedFile()) return false;
  // The whole file is built in memory first; a contact that is too large is found before the file
  // is replaced.
  std::string bytes;
  if (!WriteContactFile(contacts_, sync_, bytes, *codePage_)) {
    host_.ShowError("The contact file " + path_ + " was not saved: a contact is too large.");
    return false;
  }
  std::string error;
  if (!files_.ReplaceWhole(path_, bytes, error)) {
    host_.ShowError("The contact file " + path_ +
                    " could not be saved; the file on disk is unchanged.\n" + error);
    return false;
  }
  // Reached only once the replacement succeeded, so after a failure SaveModified tries again.
  modified_ = false;
  return true;
}

void AddressDoc::SaveModified() {
  if (!modified_) return;
  if (Save()) host_.Log("SaveChanges");
}

bool AddressDoc::OpenAnother(const std::string& path) {
  // Must come first, because Open replaces the contacts and the path that the save needs. Its
  // outcome is not looked at here.
  SaveModified();
  return Open(path);
}

}  // namespace zentalo::addressbook
