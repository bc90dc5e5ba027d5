#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"

namespace {

using namespace zentalo::addressbook;

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The code page the tests write and read the 8-bit strings in.
const zentalo::CodePage& kCodePage = zentalo::Windows1252();

std::string Write(const std::vector<Person>& contacts) {
  std::string bytes;
  EXPECT_TRUE(WriteContactFile(contacts, bytes, kCodePage));
  return bytes;
}

std::vector<Person> ReadComplete(const std::string& bytes) {
  std::vector<Person> contacts;
  EXPECT_EQ(ReadContactFile(bytes, contacts, kCodePage), ContactFileRead::kComplete);
  return contacts;
}

TEST(Person, FieldsInFileOrderAndValueSemantics) {
  EXPECT_STREQ(FieldName(Person::FirstName), "FirstName");
  EXPECT_STREQ(FieldName(Person::DisplayName), "DisplayName");
  EXPECT_STREQ(FieldName(Person::WorkWebPage), "WorkWebPage");
  EXPECT_STREQ(FieldName(Person::WorkPhone), "WorkPhone");
  EXPECT_STREQ(FieldName(Person::Notes), "Notes");
  EXPECT_EQ(Person::Notes, 28u);
  EXPECT_EQ(Person::HomeWebPage + 1, Person::WorkStreet);

  Person a;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) a.Set(i, "v" + std::to_string(i));
  Person b;
  b = a;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) EXPECT_EQ(b[i], a[i]) << i;
  b.Set(Person::Notes, "changed");
  EXPECT_EQ(a[Person::Notes], "v28");

  // Changing one field in the middle leaves its neighbours alone.
  b.Set(Person::Email, "a much longer address than before");
  b.Set(Person::HomeStreet, "");
  EXPECT_EQ(b[Person::Nickname], "v4");
  EXPECT_EQ(b[Person::Email], "a much longer address than before");
  EXPECT_EQ(b[Person::HomeStreet], "");
  EXPECT_EQ(b[Person::HomeCity], "v7");
  EXPECT_EQ(b[Person::Notes], "changed");

  Person& alias = a;
  a = alias;
  EXPECT_EQ(a[Person::Email], "v5");

  a.Clear();
  EXPECT_EQ(a, Person());
}

// Loaded records share their text with the records loaded beside them:
// they must outlive the file's bytes, and a change to one must touch no
// other, whichever of the two is changed.
TEST(Person, LoadedRecordsShareTextButChangeAlone) {
  std::vector<Person> written(3);
  for (std::size_t p = 0; p < written.size(); ++p) {
    for (std::size_t i = 0; i < Person::kFieldCount; ++i) written[p].Set(i, std::to_string(p) + "-" + std::to_string(i));
  }
  // A record larger than a whole block of shared room.
  written[2].Set(Person::Notes, std::string(PersonTextBlocks::kBlockSize + 10, 'n'));
  std::vector<Person> loaded = ReadComplete(Write(written));  // the bytes are gone after this line
  ASSERT_EQ(loaded, written);

  Person copy = loaded[1];
  copy.Set(Person::Email, "copy@example.com");
  loaded[1].Set(Person::FirstName, "Loaded");
  EXPECT_EQ(copy[Person::FirstName], "1-0");
  EXPECT_EQ(copy[Person::Email], "copy@example.com");
  EXPECT_EQ(loaded[1][Person::Email], "1-5");
  EXPECT_EQ(loaded[1][Person::FirstName], "Loaded");
  EXPECT_EQ(loaded[0], written[0]);
  EXPECT_EQ(loaded[2], written[2]);

  // Assigning a record its own fields, as a merge does.
  std::array<std::string_view, Person::kFieldCount> own{};
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) own[i] = loaded[0][i];
  ASSERT_TRUE(loaded[0].Assign(own));
  EXPECT_EQ(loaded[0], written[0]);
  loaded.erase(loaded.begin());
  EXPECT_EQ(loaded[1], written[2]);
}

TEST(ContactFile, FixedExamples) {
  EXPECT_EQ(Write({}), Bytes({0x00, 0x00}));

  Person ann;
  ann.Set(Person::FirstName, "Ann");
  const std::string annFile = Bytes({0x01, 0x00, 0x03, 'A', 'n', 'n'}) + std::string(28, '\0');
  EXPECT_EQ(annFile.size(), 34u);
  EXPECT_EQ(Write({ann}), annFile);
  EXPECT_EQ(ReadComplete(annFile), std::vector<Person>{ann});

  EXPECT_EQ(Write({Person()}), Bytes({0x01, 0x00}) + std::string(29, '\0'));
  EXPECT_TRUE(ReadComplete("").empty());
  EXPECT_TRUE(ReadComplete(Bytes({0x00, 0x00})).empty());
}

TEST(ContactFile, StringLengthForms) {
  struct Case {
    std::size_t length;
    std::string head;  // the length bytes the writer must produce
  };
  const std::vector<Case> cases = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {0x12345, Bytes({0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    Person person;
    person.Set(Person::Notes, std::string(c.length, 'x'));
    const std::string bytes = Write({person});
    const std::string expected =
        Bytes({0x01, 0x00}) + std::string(28, '\0') + c.head + std::string(c.length, 'x');
    EXPECT_EQ(bytes, expected) << c.length;
    EXPECT_EQ(ReadComplete(bytes), std::vector<Person>{person}) << c.length;
  }
}

TEST(ContactFile, CountForms) {
  struct Case {
    std::size_t count;
    std::string head;
  };
  const std::vector<Case> cases = {
      {0xFFFE, Bytes({0xFE, 0xFF})},
      {0xFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {0x10000, Bytes({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    std::vector<Person> contacts(c.count);
    contacts.back().Set(Person::LastName, "Last");
    const std::string bytes = Write(contacts);
    ASSERT_EQ(bytes.substr(0, c.head.size()), c.head) << c.count;
    EXPECT_EQ(bytes.size(), c.head.size() + 29 * c.count + 4) << c.count;
    EXPECT_EQ(ReadComplete(bytes), contacts) << c.count;
  }
}

TEST(ContactFile, TextPassesThroughUnchanged) {
  std::vector<Person> contacts(3);
  contacts[0].Set(Person::HomeStreet, "12 Main St\r\nApt 4");
  contacts[0].Set(Person::Notes, "line\nbreaks\r\n\r\n");
  contacts[1].Set(Person::FirstName, "J\xC3\xB6rg \xC3\xA9\xC3\xBF\xE2\x82\xAC");
  contacts[1].Set(Person::WorkOffice, "only office");
  contacts[2].Set(Person::DisplayName, std::string("nul\0inside", 10));
  const std::string bytes = Write(contacts);
  EXPECT_NE(bytes.find("12 Main St\r\nApt 4"), std::string::npos);
  // What the code page holds is written as earlier releases wrote it.
  EXPECT_NE(bytes.find("\x08J\xF6rg \xE9\xFF\x80"), std::string::npos);
  EXPECT_EQ(ReadComplete(bytes), contacts);
  EXPECT_EQ(Write(ReadComplete(bytes)), bytes);
}

// A record whose first name is `first` as the file holds it, every other
// field an empty 8-bit string.
std::string OneRecordFile(const std::string& first) { return Bytes({0x01, 0x00}) + first + std::string(28, '\0'); }

std::string Units(std::size_t count, int high, int low) {
  std::string units;
  for (std::size_t i = 0; i < count; ++i) units += Bytes({low, high});
  return units;
}

std::string Repeated(std::size_t count, const char* text) {
  std::string repeated;
  for (std::size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

TEST(ContactFile, TextInTheCodePageOrInTheWideForm) {
  struct Case {
    const char* name;
    std::string text;   // the first name, as the program keeps it
    std::string field;  // as the file holds it
  };
  const Case cases[] = {
      {"ASCII", "Ann", Bytes({0x03, 'A', 'n', 'n'})},
      {"fits the code page: 8-bit", "J\xC3\xB6rg \xE2\x82\xAC", Bytes({0x06, 'J', 0xF6, 'r', 'g', ' ', 0x80})},
      {"empty", "", Bytes({0x00})},
      {"wide, short", "\xC5\x81u", Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x01, 'u', 0x00})},
      {"wide, 254 units", Repeated(254, "\xD0\x94"), Bytes({0xFF, 0xFE, 0xFF, 0xFE}) + Units(254, 0x04, 0x14)},
      {"wide, 255 units", Repeated(255, "\xD0\x94"), Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}) + Units(255, 0x04, 0x14)},
      {"wide, 0xFFFE units",
       Repeated(0xFFFE, "\xE6\x9D\xB1"),
       Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}) + Units(0xFFFE, 0x67, 0x71)},
      {"wide, a surrogate pair", "\xF0\x9F\x98\x80", Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE})},
  };
  for (const Case& c : cases) {
    Person person;
    person.Set(Person::FirstName, c.text);
    EXPECT_EQ(Write({person}), OneRecordFile(c.field)) << c.name;
    EXPECT_EQ(ReadComplete(OneRecordFile(c.field)), std::vector<Person>{person}) << c.name;
  }
}

TEST(ContactFile, ReadsWhatOnlyOtherWritersWrite) {
  struct Case {
    const char* name;
    std::string field;  // the first name as the file holds it
    std::string text;
  };
  const Case cases[] = {
      {"the wide form of text the code page holds", Bytes({0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 'e', 0x00}),
       "\xC3\xA9" "e"},
      {"an empty wide string", Bytes({0xFF, 0xFE, 0xFF, 0x00}), ""},
      {"a lone surrogate", Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 'a', 0x00}), "\xEF\xBF\xBD" "a"},
      {"a byte the code page leaves undefined", Bytes({0x01, 0x81}), "\xC2\x81"},
  };
  for (const Case& c : cases) {
    const std::vector<Person> contacts = ReadComplete(OneRecordFile(c.field));
    ASSERT_EQ(contacts.size(), 1u) << c.name;
    EXPECT_EQ(contacts[0][Person::FirstName], c.text) << c.name;
    for (std::size_t f = 1; f < Person::kFieldCount; ++f) EXPECT_EQ(contacts[0][f], "") << c.name << " field " << f;
  }
}

TEST(ContactFile, NamesInEveryScriptComeBack) {
  const char* const names[] = {
      "\xC5\x81ukasz Nowak",                                  // Łukasz Nowak
      "Nguy\xE1\xBB\x85n V\xC4\x83n An",                       // Nguyễn Văn An
      "\xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E",     // 東京 太郎
      "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2",
      "\xF0\x9F\x98\x80 Smile",
  };
  std::vector<Person> contacts;
  for (const char* name : names) {
    Person person;
    person.Set(Person::DisplayName, name);
    person.Set(Person::LastName, "Last");
    person.Set(Person::Notes, std::string(name) + " \xC3\xA9");
    contacts.push_back(person);
  }
  const std::string bytes = Write(contacts);
  EXPECT_EQ(ReadComplete(bytes), contacts);
  EXPECT_EQ(Write(ReadComplete(bytes)), bytes);
}

TEST(ContactFile, DamagedFileKeepsWhatWasRead) {
  std::vector<Person> three(3);
  for (std::size_t i = 0; i < three.size(); ++i) {
    for (std::size_t f = 0; f < Person::kFieldCount; ++f) three[i].Set(f, "r" + std::to_string(i) + "f" + std::to_string(f));
  }
  const std::string whole = Write(three);
  const std::size_t recordSize = (whole.size() - 2) / 3;

  struct Case {
    const char* name;
    std::string bytes;
    std::size_t records;       // records in the array afterwards
    std::size_t fieldsOfLast;  // fields of the last record that hold data
  };
  const std::string lyingCount = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + std::string(40, '\0');
  const std::string hugeLength = Bytes({0x01, 0x00, 0x02, 'h', 'i', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  const std::vector<Case> cases = {
      {"one byte", Bytes({0x01}), 0, 0},
      {"cut in six-byte count", Bytes({0xFF, 0xFF, 0x01}), 0, 0},
      {"cut in three-byte length", Bytes({0x01, 0x00, 0xFF, 0x00}), 1, 0},
      {"cut between records", whole.substr(0, 2 + recordSize), 2, 0},
      {"cut inside a field", whole.substr(0, 2 + recordSize + 12), 2, 2},
      {"cut at a field boundary", whole.substr(0, 2 + recordSize * 2 + 6 * 5), 3, 6},
      {"count larger than the file", lyingCount, 2, 0},
      {"length larger than the file", hugeLength, 1, 1},
      {"wide string cut in its units", Bytes({0x01, 0x00, 0x02, 'h', 'i', 0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}), 1, 1},
      {"wide count larger than the file", Bytes({0x01, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0x7F}) + std::string(40, 'x'),
       1, 0},
  };
  for (const Case& c : cases) {
    std::vector<Person> contacts(7);  // whatever was there before is replaced
    EXPECT_EQ(ReadContactFile(c.bytes, contacts, kCodePage), ContactFileRead::kDamaged) << c.name;
    ASSERT_EQ(contacts.size(), c.records) << c.name;
    if (c.records == 0) continue;
    const Person& last = contacts.back();
    for (std::size_t f = 0; f < Person::kFieldCount; ++f) {
      EXPECT_EQ(!last[f].empty(), f < c.fieldsOfLast) << c.name << " field " << f;
    }
    if (whole.compare(0, c.bytes.size(), c.bytes) == 0) {
      for (std::size_t i = 0; i + 1 < c.records; ++i) EXPECT_EQ(contacts[i], three[i]) << c.name;
    }
  }
}

// Synced contacts: the section after the records.
SyncedCardPtr Card(const std::string& uid, const std::string& vcard) {
  return std::make_shared<const SyncedCard>(SyncedCard{uid, "/ab/" + uid + ".vcf", "\"e-" + uid + "\"", vcard});
}

struct SyncedFile {
  std::vector<Person> contacts;
  SyncState sync;
  std::string plain;  // the same contacts written without their cards
  std::string bytes;
};

SyncedFile ASyncedFile() {
  SyncedFile file;
  file.contacts.resize(3);
  file.contacts[0].Set(Person::FirstName, "Ann");
  file.contacts[1].Set(Person::FirstName, "Дмитрий");
  file.contacts[2].Set(Person::FirstName, "Local only");
  file.plain = Write(file.contacts);
  file.contacts[0].SetCard(Card("ann", "BEGIN:VCARD\r\nPHOTO;ENCODING=b:AAEC\r\nEND:VCARD\r\n"));
  file.contacts[1].SetCard(Card("d", "BEGIN:VCARD\r\nFN:Дмитрий\r\nEND:VCARD\r\n"));
  file.sync.collection = "https://dav.example.com/ab/";
  file.sync.syncToken = "http://radicale.org/ns/sync/1";
  file.sync.ctag = "\"c1\"";
  file.sync.removed.push_back(*Card("gone", "BEGIN:VCARD\r\nEND:VCARD\r\n"));
  EXPECT_TRUE(WriteContactFile(file.contacts, file.sync, file.bytes, kCodePage));
  return file;
}

TEST(ContactFile, SyncedCardsComeBackAfterTheRecordsWhichStayAsTheyWere) {
  const SyncedFile file = ASyncedFile();
  // Earlier readers stop after the records, which are the plain file's.
  ASSERT_GT(file.bytes.size(), file.plain.size());
  EXPECT_EQ(file.bytes.substr(0, file.plain.size()), file.plain);
  EXPECT_EQ(file.bytes.substr(file.plain.size(), 8), "ZtSync01");

  std::vector<Person> contacts;
  SyncState sync;
  ASSERT_EQ(ReadContactFile(file.bytes, contacts, sync, kCodePage), ContactFileRead::kComplete);
  ASSERT_EQ(contacts, file.contacts);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    ASSERT_EQ(contacts[i].card() == nullptr, file.contacts[i].card() == nullptr) << i;
    if (contacts[i].card() != nullptr) {
      EXPECT_EQ(*contacts[i].card(), *file.contacts[i].card()) << i;
    }
  }
  EXPECT_EQ(sync, file.sync);

  // Nothing synced: no section, byte for byte the plain file.
  std::string unsynced;
  ASSERT_TRUE(WriteContactFile(ReadComplete(file.plain), SyncState{}, unsynced, kCodePage));
  EXPECT_EQ(unsynced, file.plain);
}

TEST(ContactFile, ADamagedSyncSectionIsLeftUnreadAndTheContactsAreKept) {
  const SyncedFile file = ASyncedFile();
  const std::size_t section = file.plain.size();
  std::string wrongNumber = file.bytes;
  // The first card's record number (after magic, size and the three state
  // strings) made 9, a record the file does not have.
  const std::size_t state = 8 + 4 + (1 + file.sync.collection.size()) + (1 + file.sync.syncToken.size()) +
                            (1 + file.sync.ctag.size()) + 4;
  wrongNumber[section + state] = 9;
  std::string sizeTooLarge = file.bytes;
  sizeTooLarge[section + 8 + 3] = 0x7F;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"cut in the magic", file.bytes.substr(0, section + 5)},
      {"cut in a card", file.bytes.substr(0, file.bytes.size() - 3)},
      {"size beyond the file", sizeTooLarge},
      {"a record the file does not have", wrongNumber},
      {"another section", file.plain + "ZtSync02" + std::string(4, '\0')},
      {"stray bytes", file.plain + "x"},
  };
  for (const Case& c : cases) {
    std::vector<Person> contacts;
    SyncState sync;
    sync.collection = "from before";
    ASSERT_EQ(ReadContactFile(c.bytes, contacts, sync, kCodePage), ContactFileRead::kComplete) << c.name;
    EXPECT_EQ(contacts, file.contacts) << c.name;
    for (const Person& person : contacts) EXPECT_EQ(person.card(), nullptr) << c.name;
    EXPECT_TRUE(sync.empty()) << c.name;
  }
}

// Ids: the section after the cards, which earlier releases of the sync
// never reach.
TEST(ContactFile, IdsAndRefusedUploadsComeBackAndEarlierReadersStillGetTheirCards) {
  SyncedFile file = ASyncedFile();
  for (Person& person : file.contacts) person.SetId(NewContactId());
  file.sync.refused.push_back(RefusedUpload{file.contacts[2].id(), 0x0123456789ABCDEFull});
  std::string bytes;
  ASSERT_TRUE(WriteContactFile(file.contacts, file.sync, bytes, kCodePage));
  // The cards' section as before, then the ids'.
  EXPECT_EQ(bytes.substr(0, file.bytes.size()), file.bytes);
  EXPECT_EQ(bytes.substr(file.bytes.size(), 8), "ZtIds001");

  std::vector<Person> contacts;
  SyncState sync;
  ASSERT_EQ(ReadContactFile(bytes, contacts, sync, kCodePage), ContactFileRead::kComplete);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    EXPECT_EQ(contacts[i].id(), file.contacts[i].id()) << i;
    EXPECT_EQ(contacts[i].card() != nullptr, file.contacts[i].card() != nullptr) << i;
  }
  EXPECT_EQ(sync, file.sync);

  // Ids without any sync: right after the records.
  std::vector<Person> unsynced = ReadComplete(file.plain);
  unsynced[0].SetId(file.contacts[0].id());
  std::string plain;
  ASSERT_TRUE(WriteContactFile(unsynced, SyncState{}, plain, kCodePage));
  EXPECT_EQ(plain.substr(0, file.plain.size()), file.plain);
  ASSERT_EQ(ReadContactFile(plain, contacts, sync, kCodePage), ContactFileRead::kComplete);
  EXPECT_EQ(contacts[0].id(), file.contacts[0].id());
  EXPECT_TRUE(contacts[1].id().empty());
  EXPECT_TRUE(sync.empty());

  // An id section of a file whose records it does not fit is left unread.
  const std::string cut = plain.substr(0, plain.size() - 5);
  std::string otherCount = plain;
  otherCount[file.plain.size() + 12] = 7;
  for (const std::string& damaged : {cut, otherCount}) {
    ASSERT_EQ(ReadContactFile(damaged, contacts, sync, kCodePage), ContactFileRead::kComplete);
    EXPECT_EQ(contacts, file.contacts);
    for (const Person& person : contacts) EXPECT_TRUE(person.id().empty());
  }
}

TEST(ContactId, TextIsAVersion4UuidAndReadsBack) {
  const ContactId id = NewContactId();
  const std::string text = id.Text();
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[14], '4');
  EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
  EXPECT_EQ(ContactIdOfText(text), id);
  EXPECT_NE(NewContactId(), id);
  const ContactId fixed{0x0F8FAD5BD9CB469Full, 0xA16570867728950Eull};
  EXPECT_EQ(fixed.Text(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(ContactIdOfText("0F8FAD5B-D9CB-469F-A165-70867728950E"), fixed);
  for (const char* notOne : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
                             "0f8fad5b-d9cb-469f-a165-70867728950g"}) {
    EXPECT_TRUE(ContactIdOfText(notOne).empty()) << notOne;
  }
}

}  // namespace
