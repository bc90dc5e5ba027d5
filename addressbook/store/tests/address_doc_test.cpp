#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addressbook/store/address_doc.h"
#include "addressbook/store/contact_file.h"
#include "addressbook/store/tests/recording_host.h"

namespace {

using namespace zentalo::addressbook;

// Files in memory, with failures on demand.
class MemoryFiles : public ContactFileSystem {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> unreadable;
  bool failReplace = false;
  bool failCopy = false;

  bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) override {
    auto it = files.find(path);
    if (it == files.end() || unreadable.count(path)) {
      error = "Access is denied.";
      return false;
    }
    bytes = it->second;
    return true;
  }
  bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& error) override {
    if (failReplace) {
      error = "There is not enough space on the disk.";
      return false;
    }
    files[path] = bytes;
    return true;
  }
  CopyResult CopyIfAbsent(const std::string& from, const std::string& to, std::string& error) override {
    if (files.count(to)) return CopyResult::kTargetExists;
    if (failCopy) {
      error = "Access is denied.";
      return CopyResult::kFailed;
    }
    files[to] = files.at(from);
    return CopyResult::kCopied;
  }
  bool CreateEmptyIfMissing(const std::string& path, std::string&) override {
    files.emplace(path, std::string());
    return true;
  }
};

const std::string kUserFile = "C:\\Tools\\Contacts$555.dat";

class AddressDocTest : public ::testing::Test {
 protected:
  AddressDocTest() { doc.SetUserContactFilePath(kUserFile); }

  static std::string FileOf(const std::vector<Person>& contacts) {
    std::string bytes;
    EXPECT_TRUE(WriteContactFile(contacts, bytes, zentalo::Windows1252()));
    return bytes;
  }
  // The records a saved file holds, as a file without its sections.
  static std::string RecordsOf(const std::string& bytes) {
    std::vector<Person> contacts;
    ReadContactFile(bytes, contacts, zentalo::Windows1252());
    return FileOf(contacts);
  }
  static std::vector<Person> Named(std::initializer_list<const char*> names) {
    std::vector<Person> out;
    for (const char* n : names) {
      out.emplace_back();
      out.back().Set(Person::FirstName, n);
    }
    return out;
  }

  MemoryFiles files;
  RecordingHost host;
  AddressDoc doc{files, host};
};

TEST_F(AddressDocTest, EmptyFileOpensEmptyAndSavesTwoZeroBytes) {
  files.files[kUserFile] = "";
  ASSERT_TRUE(doc.Open(kUserFile));
  EXPECT_TRUE(doc.contacts().empty());
  EXPECT_FALSE(doc.IsModified());

  doc.SaveModified();  // unchanged: nothing written, nothing logged
  EXPECT_EQ(files.files[kUserFile], "");
  EXPECT_TRUE(host.logs.empty());

  doc.SetModifiedFlag();
  doc.SaveModified();
  EXPECT_EQ(files.files[kUserFile], std::string(2, '\0'));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(AddressDocTest, FailedSaveKeepsOldFileAndChanges) {
  files.files[kUserFile] = FileOf(Named({"Ann"}));
  ASSERT_TRUE(doc.Open(kUserFile));
  doc.contacts().push_back(Named({"Bob"})[0]);
  doc.SetModifiedFlag();
  files.failReplace = true;

  doc.SaveModified();
  EXPECT_EQ(files.files[kUserFile], FileOf(Named({"Ann"})));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(host.logs.empty());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find(kUserFile), std::string::npos);
  EXPECT_NE(host.errors[0].find("There is not enough space on the disk."), std::string::npos);

  files.failReplace = false;
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(RecordsOf(files.files[kUserFile]), FileOf(Named({"Ann", "Bob"})));
}

TEST_F(AddressDocTest, DamagedFileIsReportedKeptAndCopiedAsideBeforeFirstSave) {
  const std::string whole = FileOf(Named({"Ann", "Bob", "Cy"}));
  const std::string damaged = whole.substr(0, whole.size() - 10);
  files.files[kUserFile] = damaged;
  files.files[kUserFile + ".damaged"] = "an earlier copy";

  ASSERT_TRUE(doc.Open(kUserFile));
  EXPECT_EQ(host.errors, std::vector<std::string>{
      "Data File is corrupted or of wrong version.\nPlease replace or delete " + kUserFile});
  ASSERT_EQ(doc.contacts().size(), 3u);
  EXPECT_EQ(doc.contacts()[1][Person::FirstName], "Bob");
  EXPECT_FALSE(doc.IsModified());

  doc.SaveModified();  // nothing changed: the damaged file stays untouched
  EXPECT_EQ(files.files[kUserFile], damaged);

  doc.SetModifiedFlag();
  doc.SaveModified();
  const std::string copy = kUserFile + ".damaged-2";
  EXPECT_EQ(files.files[kUserFile + ".damaged"], "an earlier copy");
  EXPECT_EQ(files.files[copy], damaged);
  EXPECT_EQ(doc.damagedCopyPath(), copy);
  EXPECT_EQ(host.logs, (std::vector<std::string>{"DamagedContactFileKept: " + copy, "SaveChanges"}));

  // Once kept, later saves just write.
  host.logs.clear();
  doc.SetModifiedFlag();
  doc.SaveModified();
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_FALSE(files.files.count(kUserFile + ".damaged-3"));
}

TEST_F(AddressDocTest, DamagedFileIsNotWrittenOverWhenItCannotBeKept) {
  files.files[kUserFile] = std::string("\x05\x00\x01", 3);
  ASSERT_TRUE(doc.Open(kUserFile));
  files.failCopy = true;
  doc.SetModifiedFlag();
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(files.files[kUserFile], std::string("\x05\x00\x01", 3));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.errors.size(), 2u);
  EXPECT_NE(host.errors.back().find("Access is denied."), std::string::npos);
}

TEST_F(AddressDocTest, OpenAnotherSavesFirstAndNamesTheUsersFileWhenDamaged) {
  const std::string other = "D:\\backup.dat";
  files.files[kUserFile] = FileOf(Named({"Ann", "Bob", "Cy"}));
  files.files[other] = FileOf(Named({"Zed"})).substr(0, 10);
  ASSERT_TRUE(doc.Open(kUserFile));
  doc.contacts().pop_back();
  doc.SetModifiedFlag();

  ASSERT_TRUE(doc.OpenAnother(other));
  EXPECT_EQ(RecordsOf(files.files[kUserFile]), FileOf(Named({"Ann", "Bob"})));
  EXPECT_EQ(host.logs.front(), "SaveChanges");
  EXPECT_EQ(doc.path(), other);
  // The damaged file's unread records never keep the previous file's contacts.
  ASSERT_EQ(doc.contacts().size(), 1u);
  EXPECT_EQ(doc.contacts()[0][Person::FirstName], "Zed");
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find(kUserFile), std::string::npos);
}

TEST_F(AddressDocTest, UnreadableFileIsReportedAndTheDocumentStays) {
  files.files[kUserFile] = FileOf(Named({"Ann"}));
  ASSERT_TRUE(doc.Open(kUserFile));
  files.unreadable.insert("E:\\locked.dat");
  files.files["E:\\locked.dat"] = "";

  EXPECT_FALSE(doc.Open("E:\\locked.dat"));
  EXPECT_EQ(doc.path(), kUserFile);
  EXPECT_EQ(doc.contacts().size(), 1u);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find("E:\\locked.dat"), std::string::npos);
  EXPECT_NE(host.errors[0].find("Access is denied."), std::string::npos);
}

// Records every change it is told, with the contacts' count at that time.
class ChangeRecorder : public ContactsObserver {
 public:
  explicit ChangeRecorder(const AddressDoc& doc) : doc_(doc) {}
  std::vector<std::string> changes;
  void OnContactsChanged(const ContactsChange& change) override {
    static const char* const kKinds[] = {"all", "added", "changed", "removed"};
    changes.push_back(std::string(kKinds[static_cast<int>(change.kind)]) + " " +
                      std::to_string(change.contactNumber) + " of " + std::to_string(doc_.contacts().size()) +
                      (doc_.IsModified() ? " modified" : ""));
  }

 private:
  const AddressDoc& doc_;
};

TEST_F(AddressDocTest, ObserversAreToldEveryChangeOfTheContacts) {
  files.files[kUserFile] = FileOf(Named({"Ann", "Bob"}));
  ChangeRecorder recorder(doc);
  doc.AddObserver(&recorder);
  doc.AddObserver(&recorder);  // once is enough
  Person cy;
  cy.Set(Person::FirstName, "Cy");
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> told;
  };
  const std::vector<Step> steps = {
      {"open", [&] { ASSERT_TRUE(doc.Open(kUserFile)); }, {"all 0 of 2"}},
      {"add", [&] { doc.AddContact(cy); }, {"added 3 of 3 modified"}},
      {"change", [&] { doc.ReplaceContact(1, cy); }, {"changed 1 of 3 modified"}},
      {"remove", [&] { doc.RemoveContact(2); }, {"removed 2 of 2 modified"}},
      {"numbers outside the contacts", [&] {
         doc.ReplaceContact(0, cy);
         doc.ReplaceContact(3, cy);
         doc.RemoveContact(3);
       }, {}},
      {"saving and the flag alone", [&] {
         doc.SaveModified();
         doc.SetModifiedFlag();
         doc.SetModifiedFlag(false);
       }, {}},
      {"import without change", [&] { doc.NoteAllContactsReplaced(false); }, {"all 0 of 2"}},
      {"import", [&] { doc.NoteAllContactsReplaced(true); }, {"all 0 of 2 modified"}},
      {"delete all", [&] { doc.RemoveAllContacts(); }, {"all 0 of 0 modified"}},
      {"a file that cannot be read", [&] { EXPECT_FALSE(doc.Open("E:\\missing.dat")); }, {}},
  };
  for (const Step& step : steps) {
    recorder.changes.clear();
    step.change();
    EXPECT_EQ(recorder.changes, step.told) << step.what;
  }
  EXPECT_TRUE(doc.contacts().empty());

  doc.RemoveObserver(&recorder);
  recorder.changes.clear();
  doc.AddContact(cy);
  EXPECT_TRUE(recorder.changes.empty());
}

// A synced contact's card goes wherever the contact goes: through an
// edit from the editor (a new record without a card), a reordering, a
// save and a reopening; a removed contact's card waits for the sync.
TEST_F(AddressDocTest, ACardStaysWithItsContactAndARemovedOneWaitsForTheSync) {
  std::vector<Person> synced = Named({"Ann", "Bob", "Cy"});
  for (Person& person : synced) {
    const std::string uid(person[Person::FirstName]);
    person.SetCard(std::make_shared<const SyncedCard>(SyncedCard{uid, "/" + uid + ".vcf", "\"1\"", "BEGIN:VCARD"}));
  }
  SyncState state;
  state.collection = "https://dav.example.com/ab/";
  std::string bytes;
  ASSERT_TRUE(WriteContactFile(synced, state, bytes, zentalo::Windows1252()));
  files.files[kUserFile] = bytes;
  ASSERT_TRUE(doc.Open(kUserFile));
  EXPECT_EQ(doc.sync().collection, state.collection);

  Person edited;
  edited.Set(Person::FirstName, "Ann edited");
  doc.ReplaceContact(1, edited);
  std::swap(doc.contacts()[0], doc.contacts()[2]);  // a sort
  doc.RemoveContact(2);                              // Bob
  ASSERT_TRUE(doc.Save());
  ASSERT_TRUE(doc.Open(kUserFile));

  ASSERT_EQ(doc.contacts().size(), 2u);
  const auto uidOf = [this](std::size_t i) { return doc.contacts()[i].card()->uid; };
  EXPECT_EQ(doc.contacts()[0][Person::FirstName], "Cy");
  EXPECT_EQ(uidOf(0), "Cy");
  EXPECT_EQ(doc.contacts()[1][Person::FirstName], "Ann edited");
  EXPECT_EQ(uidOf(1), "Ann");
  ASSERT_EQ(doc.sync().removed.size(), 1u);
  EXPECT_EQ(doc.sync().removed[0].uid, "Bob");

  doc.RemoveAllContacts();
  EXPECT_EQ(doc.sync().removed.size(), 3u);
}

TEST_F(AddressDocTest, ADamagedFileIsReportedBeforeTheObserversAreTold) {
  const std::string whole = FileOf(Named({"Ann", "Bob"}));
  files.files[kUserFile] = whole.substr(0, whole.size() - 10);
  struct Watcher : ContactsObserver {
    RecordingHost* host = nullptr;
    std::size_t errorsSeen = 0;
    void OnContactsChanged(const ContactsChange&) override { errorsSeen = host->errors.size(); }
  } watcher;
  watcher.host = &host;
  doc.AddObserver(&watcher);
  ASSERT_TRUE(doc.Open(kUserFile));
  EXPECT_EQ(watcher.errorsSeen, 1u);
}

TEST_F(AddressDocTest, EveryContactKeepsItsOwnIdThroughEditsRemovalsImportsAndRestarts) {
  files.files[kUserFile] = FileOf(Named({"Ann", "Bob", "Cy"}));  // a file from before ids
  ASSERT_TRUE(doc.Open(kUserFile));
  std::vector<ContactId> ids;
  for (const Person& person : doc.contacts()) ids.push_back(person.id());
  EXPECT_FALSE(ids[0].empty());
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);

  Person edited = Named({"Bobby"})[0];
  edited.SetId(ids[0]);  // an edit never takes another contact's id
  doc.ReplaceContact(2, edited);
  EXPECT_EQ(doc.contacts()[1].id(), ids[1]);
  doc.RemoveContact(1);
  EXPECT_EQ(doc.IndexOf(ids[1]), 0u);
  EXPECT_EQ(doc.IndexOf(ids[2]), 1u);
  EXPECT_EQ(doc.IndexOf(ids[0]), AddressDoc::npos);
  doc.AddContact(doc.contacts()[0]);  // a copy is a new contact
  EXPECT_NE(doc.contacts()[2].id(), ids[1]);

  // An import that copies records in place: each copy gets its own id.
  doc.contacts().push_back(doc.contacts()[0]);
  doc.contacts().emplace_back();
  doc.NoteAllContactsReplaced(true);
  EXPECT_EQ(doc.contacts()[0].id(), ids[1]);
  EXPECT_NE(doc.contacts()[3].id(), ids[1]);
  EXPECT_FALSE(doc.contacts()[4].id().empty());

  std::vector<ContactId> before;
  for (const Person& person : doc.contacts()) before.push_back(person.id());
  ASSERT_TRUE(doc.Save());
  AddressDoc again(files, host);
  ASSERT_TRUE(again.Open(kUserFile));
  ASSERT_EQ(again.contacts().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(again.contacts()[i].id(), before[i]) << i;
}

TEST_F(AddressDocTest, ASnapshotSaveWritesTheContactsAsTheyWereAndNeverBesideASave) {
  EXPECT_FALSE(doc.SnapshotSave());  // no file yet
  files.files[kUserFile] = FileOf(Named({"Ann"}));
  ASSERT_TRUE(doc.Open(kUserFile));
  doc.AddContact(Named({"Bob"})[0]);
  const auto save = doc.SnapshotSave();
  ASSERT_TRUE(save);
  doc.AddContact(Named({"Cy"})[0]);  // after the snapshot: not in it
  std::string error;
  ASSERT_TRUE(save(error));
  EXPECT_EQ(RecordsOf(files.files[kUserFile]), FileOf(Named({"Ann", "Bob"})));
  EXPECT_TRUE(doc.IsModified());

  int waited = 0;
  doc.SetBeforeSave([&] { ++waited; });
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(RecordsOf(files.files[kUserFile]), FileOf(Named({"Ann", "Bob", "Cy"})));

  // A damaged file is copied aside by Save alone.
  files.files[kUserFile] = FileOf(Named({"Ann", "Bob"})).substr(0, 20);
  ASSERT_TRUE(doc.Open(kUserFile));
  EXPECT_FALSE(doc.SnapshotSave());
}

}  // namespace
