#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"
#include "addressbook/store/contact_file_system.h"
#include "addressbook/store/person.h"
#include "addressbook/store/synced_card.h"

namespace zentalo::addressbook {

// What the document asks of the program around it.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // A message box with the program's title and an OK button.
  virtual void ShowError(const std::string& text) = 0;
  // One log line for the companion's log.
  virtual void Log(const std::string& line) = 0;
};

// What changed in the document's contacts. Contacts are named by number:
// their index + 1, as the list's rows carry them.
struct ContactsChange {
  enum class Kind {
    kAllReplaced,  // opened, imported or all deleted: anything may differ
    kAdded,        // `count` contacts appended, the first as `contactNumber`
    kChanged,      // the contact `contactNumber` holds new values
    kRemoved,      // `contactNumber` was removed; every later contact moved up one
  };
  Kind kind = Kind::kAllReplaced;
  std::uint32_t contactNumber = 0;
  std::uint32_t count = 1;
  // Zentalo's own: brought by the sync rather than made by the user here.
  bool bySync = false;
};

// Told after every change of the document's contacts, when the contacts
// already hold it, in the order the observers were added.
class ContactsObserver {
 public:
  virtual ~ContactsObserver() = default;
  virtual void OnContactsChanged(const ContactsChange& change) = 0;
};

// The address book's one document: all contacts of the user, in file order,
// the file they came from and whether they changed since.
class AddressDoc {
 public:
  AddressDoc(ContactFileSystem& files, DocumentHost& host);

  // The user's own contact file, named in the corruption message whatever
  // file is open.
  void SetUserContactFilePath(const std::string& path) { userContactFilePath_ = path; }
  // The system's code page, which the contact file's 8-bit strings are in
  // (contact_file.h); Windows-1252 until set. It must outlive the document.
  void SetCodePage(const zentalo::CodePage& codePage) { codePage_ = &codePage; }
  const zentalo::CodePage& codePage() const { return *codePage_; }

  std::vector<Person>& contacts() { return contacts_; }
  const std::vector<Person>& contacts() const { return contacts_; }
  const std::string& path() const { return path_; }
  // The contacts' sync with a CardDAV server (Zentalo's own): its state
  // and the cards of contacts removed since the last sync. Each contact
  // carries its own card (Person::card); an edit keeps it, a removal moves
  // it here.
  SyncState& sync() { return sync_; }
  const SyncState& sync() const { return sync_; }
  // The program around the document: its messages and log.
  DocumentHost& host() { return host_; }

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // Observers stay registered until removed; an observer removes itself
  // before it goes away. Adding one twice has no effect.
  void AddObserver(ContactsObserver* observer);
  void RemoveObserver(ContactsObserver* observer);

  // The changes of the contact commands. Each marks the document modified
  // and tells the observers; nothing is written to disk here. A number
  // outside 1 .. count changes nothing.
  // A contact added gets a new id; one replaced keeps its own.
  void AddContact(const Person& person);
  void ReplaceContact(std::uint32_t number, const Person& person);
  void RemoveContact(std::uint32_t number);
  void RemoveAllContacts();
  // Contacts were changed in place through contacts() (the CSV import):
  // gives every contact without an id, or with one another contact has
  // too, a new one; tells the observers that all may differ, marking the
  // document modified when `modified`.
  void NoteAllContactsReplaced(bool modified);
  // A few contacts were changed in place through contacts() (the sync's
  // results): marks the document modified and tells the observers each
  // change as it is made, so that they follow it without starting over.
  void NoteContactsChanged(const ContactsChange& change);

  // Where the contact `id` is now (its index), or npos when it is gone.
  std::size_t IndexOf(const ContactId& id) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Loads `path` and tells the observers that all contacts were replaced.
  // A damaged file is reported and what was read is kept, unmodified. A file that cannot be read is reported and the document
  // stays as it was; returns false then.
  bool Open(const std::string& path);

  // Writes every contact to the document's file without ever destroying
  // the previous file. On failure the user is told, the document stays
  // modified and false is returned.
  bool Save();

  // A save of the contacts as they are now, to be carried out on any thread
  // (the sync's saves, off the window's thread): it writes the file as Save
  // does but tells no one and leaves the document modified, so the next
  // Save writes again. Empty when only Save may write (no file yet, or a
  // damaged file still to be copied aside).
  std::function<bool(std::string& error)> SnapshotSave() const;
  // Called first thing in every Save: a snapshot save under way is waited
  // for, so that two saves never write the file at once.
  void SetBeforeSave(std::function<void()> wait) { beforeSave_ = std::move(wait); }

  // Saves a modified document and logs "SaveChanges". Never asks, and the
  // closing or replacing that calls it always goes on.
  void SaveModified();

  // Saves pending changes, then loads another file into this document;
  // later saves go there.
  bool OpenAnother(const std::string& path);

  // The name the damaged file was copied to before it was first written
  // over; empty when none was needed.
  const std::string& damagedCopyPath() const { return damagedCopyPath_; }

 private:
  bool KeepDamagedFile();
  void Notify(ContactsChange::Kind kind, std::uint32_t number = 0);
  void Notify(const ContactsChange& change);
  void KeepRemovedCard(const Person& person);
  void GiveIds();

  ContactFileSystem& files_;
  DocumentHost& host_;
  const zentalo::CodePage* codePage_ = &zentalo::Windows1252();
  std::vector<Person> contacts_;
  SyncState sync_;
  std::string path_;
  std::string userContactFilePath_;
  bool modified_ = false;
  std::vector<ContactsObserver*> observers_;
  std::function<void()> beforeSave_;
  // The open file could not be read whole: copy it aside before saving.
  bool damagedUncopied_ = false;
  std::string damagedCopyPath_;
};

// The n-th name (from 1) under which a damaged contact file is kept beside
// the original: "<file>.damaged", then "<file>.damaged-2", ...
std::string DamagedCopyPath(const std::string& path, unsigned n);

// The message shown for a contact file that could not be read whole.
std::string CorruptionMessage(const std::string& userContactFilePath);

}  // namespace zentalo::addressbook
