// A save cut short never costs a contact: the address book, holding
// 100,000 contacts and one change made through the editor, is ended at
// moments spread over its whole save; each time the contact file on disk is
// the file before or the file after, byte for byte, and what the cut save
// left behind neither disturbs the next start nor piles up.
#include <cstdio>
#include <random>

#include "bench/realistic_contacts.h"
#include "tests/e2e/addressbook/book_session.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

constexpr int kKills = 50;

class SaveRobustnessE2E : public BookSession {
 protected:
  // Adds a contact through the property sheet, as a user does.
  void AddThroughEditor(const std::string& firstName) {
    Command(ID_FILE_NEW);
    HWND sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    Type(sheet, 0, 2765, firstName.c_str());
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(SheetGone());
  }
  // The records the change makes of `before`, as a file without sections
  // (the new contact's id is the program's own).
  static std::string After(const std::string& before, const std::string& firstName) {
    std::vector<Person> contacts;
    ReadContactFile(before, contacts);
    Person added;
    added.Set(Person::FirstName, firstName);
    added.Set(Person::DisplayName, firstName);  // the editor follows the first name
    contacts.push_back(added);
    std::string bytes;
    WriteContactFile(contacts, bytes);
    return bytes;
  }
  // A whole file: its records as a file without sections, or "" when it
  // does not read whole; the ids of those it shares with `earlier` kept.
  static std::string WholeRecords(const std::string& bytes, const std::string& earlier) {
    std::vector<Person> contacts;
    std::vector<Person> before;
    addressbook::SyncState sync;
    if (ReadContactFile(bytes, contacts, sync) != ContactFileRead::kComplete) return std::string();
    ReadContactFile(earlier, before, sync);
    for (std::size_t i = 0; i < before.size() && i < contacts.size(); ++i) {
      if (contacts[i].id() != before[i].id() || contacts[i].id().empty()) return std::string();
    }
    std::string records;
    WriteContactFile(contacts, records);
    return records;
  }
  // Files in the folder beside the contact file that a save may leave.
  int Leftovers() const {
    int count = 0;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((temp.path() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != ".." && name != "Zentalo.exe" && name != "Contacts$21.dat" &&
          name != "received.txt" && name != "ZentaloPlugin$21.ini") {
        ++count;
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
  }
};

TEST_F(SaveRobustnessE2E, KilledSavesLeaveTheFileBeforeOrAfterAndNoPile) {
  // Realistic contacts whose numbers move into their notes: the file keeps
  // its size, and the fifty starts do not spend their time filling the
  // search box, which has nothing to do with saving.
  std::vector<Person> contacts = bench::RealisticContacts();
  for (Person& person : contacts) {
    std::string notes(person[Person::Notes]);
    for (std::size_t field : {Person::HomePhone, Person::HomeFax, Person::HomeMobile, Person::WorkPhone,
                              Person::WorkFax, Person::WorkMobile}) {
      notes.append(" ").append(person[field]);
      person.Set(field, "");
    }
    person.Set(Person::Notes, notes);
  }
  std::string bytes;
  ASSERT_TRUE(WriteContactFile(contacts, bytes));
  ASSERT_TRUE(WriteFileBytes(contactFile, bytes));

  // One whole save first, to learn how long a save takes here.
  ASSERT_NE(StartAndShow(), nullptr);
  AddThroughEditor("Measured");
  const std::size_t logged = Log().size();
  const auto started = std::chrono::steady_clock::now();
  PostMessageA(frame, WM_CLOSE, 0, 0);  // the close box saves at once
  ASSERT_TRUE(WaitUntil([&] { return Log().size() > logged && Log().back() == "SaveChanges"; },
                        std::chrono::seconds(60)));
  const auto saveTime = std::chrono::steady_clock::now() - started;
  Close();
  std::string current = ReadFileBytes(contactFile);
  // Compared whole, never printed: the files are megabytes long.
  ASSERT_TRUE(WholeRecords(current, current) == After(bytes, "Measured"));

  std::mt19937 random(20261216);
  int before = 0;
  int after = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    ASSERT_NE(StartAndShow(), nullptr) << kill;
    // The start cleared what an earlier cut save left.
    EXPECT_EQ(Leftovers(), 0) << kill;
    const std::string name = "Robust" + std::to_string(kill);
    AddThroughEditor(name);
    const std::string expectedAfter = After(current, name);
    // A moment from the start of the save to a little past its end.
    const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(saveTime) *
                        std::uniform_real_distribution<double>(0.0, 1.1)(random);
    const auto start = std::chrono::steady_clock::now();
    PostMessageA(frame, WM_CLOSE, 0, 0);
    while (std::chrono::steady_clock::now() - start < moment) {
      // The moment itself is what is tested: wait for it, not for a state.
    }
    book.Terminate();
    ASSERT_TRUE(book.WaitForExit(10000));

    const std::string onDisk = ReadFileBytes(contactFile);
    ASSERT_TRUE(onDisk == current || WholeRecords(onDisk, current) == expectedAfter)
        << "kill " << kill << ": " << onDisk.size() << " bytes";
    ++(onDisk == current ? before : after);
    std::printf("kill %d at %lld us: %s\n", kill, static_cast<long long>(moment.count()),
                onDisk == current ? "before" : "after");
    std::fflush(stdout);
    current = onDisk;
    EXPECT_LE(Leftovers(), 1) << kill;
  }
  std::printf("%d kills: %d left the file before, %d the file after the change\n", kKills, before, after);
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
}

}  // namespace
}  // namespace zentalo::testing
