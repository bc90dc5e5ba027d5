// A sync stopped after any request, the program gone with it, and started
// again from what was saved: nothing lost, nothing doubled. Each batch the
// sync hands on is saved as the program saves it; the crash keeps the
// last file written before the request it cut, or an earlier one (the
// program saves at most once a second), with the server having done that
// request's work or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"
#include "addressbook/store/tests/diskless_document.h"
#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/tests/fake_dav_server.h"
#include "addressbook/sync/tests/sync_test_support.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

const char kCollection[] = "https://dav.example.com/ann/contacts/";
const char kPath[] = "/ann/contacts/";

std::string Card(const std::string& uid, const std::string& name, const std::string& mobile) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nTEL;TYPE=CELL:" + mobile +
         "\r\nEND:VCARD\r\n";
}

// "212-555-3042": a number the first sync can match on.
std::string Number(int kind, int i) {
  std::string digits = std::to_string(1000 + i).substr(1);
  return "212-555-" + std::to_string(kind) + digits;
}

Person Contact(const std::string& name, const std::string& mobile) {
  Person person;
  person.Set(Person::DisplayName, name);
  person.Set(Person::HomeMobile, mobile);
  return person;
}

// A document that lives in its saved bytes.
struct Book {
  NoFiles files;
  NoHost host;
  AddressDoc doc{files, host};

  explicit Book(const std::string& bytes) {
    ReadContactFile(bytes, doc.contacts(), doc.sync());
    doc.NoteAllContactsReplaced(false);
  }
  std::string Bytes() const {
    std::string bytes;
    WriteContactFile(doc.contacts(), doc.sync(), bytes);
    return bytes;
  }
};

// Saves every batch as it is applied, noting how many requests had gone
// out by then.
class SavingProgress : public SyncProgress {
 public:
  struct Save {
    std::size_t requests;
    std::string bytes;
  };
  SavingProgress(Book& book, const FakeDavServer& server) : book_(book), server_(server) {}
  void Progress(std::size_t, std::size_t) override {}
  bool TakeBatch(SyncBatch& batch) override {
    ApplySyncBatch(book_.doc, batch);
    saves.push_back(Save{server_.requests.size(), book_.Bytes()});
    return true;
  }
  std::vector<Save> saves;

 private:
  Book& book_;
  const FakeDavServer& server_;
};

SyncResult SyncToEnd(Book& book, FakeDavServer& server, SavingProgress* saving = nullptr) {
  CountingUids uids;
  CancelFlag cancel{false};
  SavingProgress own(book, server);
  SyncInput input{book.doc.contacts(), book.doc.sync(), HeldDeletions::kHold};
  SyncResult result = RunSync(server, input, uids, saving != nullptr ? *saving : own, cancel);
  ApplySyncResult(book.doc, result);
  return result;
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}
std::vector<std::string> HereTexts(const Book& book) {
  std::vector<std::string> texts;
  for (const Person& person : book.doc.contacts()) texts.emplace_back(person.AllText());
  return Sorted(texts);
}
std::vector<std::string> ThereTexts(const FakeDavServer& server) {
  std::vector<std::string> texts;
  for (const auto& card : server.cards) texts.emplace_back(FieldsOfCard(card.second.vcard).AllText());
  return Sorted(texts);
}

struct Start {
  std::string file;
  FakeDavServer server;
};

// The first sync of a book and a server that share some people.
Start FirstSync() {
  Start start;
  Book book("");
  book.doc.sync().collection = kCollection;
  for (int i = 0; i < 130; ++i) book.doc.AddContact(Contact("Here " + std::to_string(i), Number(1, i)));
  for (int i = 0; i < 60; ++i) {
    Person both = Contact("Both " + std::to_string(i), Number(3, i));
    if (i % 6 == 0) both.Set(Person::Email, "both" + std::to_string(i) + "@example.com");  // more here than there
    book.doc.AddContact(both);
    start.server.Put(std::string(kPath) + "b" + std::to_string(i) + ".vcf",
                     Card("b" + std::to_string(i), "Both " + std::to_string(i), Number(3, i)));
  }
  for (int i = 0; i < 120; ++i) {
    start.server.Put(std::string(kPath) + "t" + std::to_string(i) + ".vcf",
                     Card("t" + std::to_string(i), "There " + std::to_string(i), Number(2, i)));
  }
  start.file = book.Bytes();
  return start;
}

// A later sync with every kind of change on both sides.
Start LaterSync() {
  Start start = FirstSync();
  Book book(start.file);
  SyncToEnd(book, start.server);
  std::vector<Person>& contacts = book.doc.contacts();
  for (std::size_t i = 0; i < 20; ++i) {
    Person edited = contacts[i];
    edited.Set(Person::Notes, "edited here " + std::to_string(i));
    book.doc.ReplaceContact(static_cast<std::uint32_t>(i + 1), edited);
  }
  for (int i = 0; i < 110; ++i) book.doc.AddContact(Contact("New here " + std::to_string(i), Number(4, i)));
  for (int i = 0; i < 12; ++i) book.doc.RemoveContact(30);
  for (int i = 0; i < 20; ++i) {
    const std::string href = std::string(kPath) + "t" + std::to_string(i) + ".vcf";
    start.server.Put(href, Card("t" + std::to_string(i), "There " + std::to_string(i), Number(9, i)));
  }
  for (int i = 20; i < 28; ++i) start.server.Delete(std::string(kPath) + "t" + std::to_string(i) + ".vcf");
  for (int i = 0; i < 105; ++i) {
    start.server.Put(std::string(kPath) + "p" + std::to_string(i) + ".vcf",
                     Card("p" + std::to_string(i), "New there " + std::to_string(i), Number(5, i)));
  }
  start.file = book.Bytes();
  return start;
}

void ExpectEveryCrashRecovers(const Start& start) {
  // The sync as it goes when nothing stops it.
  Book reference(start.file);
  FakeDavServer referenceServer = start.server;
  SyncToEnd(reference, referenceServer);
  const std::size_t requests = referenceServer.requests.size();
  const std::vector<std::string> here = HereTexts(reference);
  ASSERT_EQ(here, ThereTexts(referenceServer));
  ASSERT_EQ(std::adjacent_find(here.begin(), here.end()), here.end()) << "the reference doubled " << *std::adjacent_find(here.begin(), here.end());
  ASSERT_GT(requests, 8u);

  for (std::size_t k = 1; k <= requests; ++k) {
    for (const bool serverDidIt : {false, true}) {
      Book book(start.file);
      FakeDavServer server = start.server;
      server.requests.clear();
      // The program is gone from request k on.
      std::size_t sent = 0;
      server.failure = [&sent, k, serverDidIt](const std::string&, bool& applied) {
        if (++sent < k) return DavStatus::kOk;
        applied = serverDidIt && sent == k;
        return DavStatus::kUnreachable;
      };
      SavingProgress saving(book, server);
      SyncToEnd(book, server, &saving);
      // What was on disk when request k went out: the last save before it,
      // or, saving at most once a second, the first.
      std::vector<std::string> onDisk{start.file};
      for (const SavingProgress::Save& save : saving.saves) {
        if (save.requests < k) onDisk[0] = save.bytes;
      }
      if (!saving.saves.empty() && saving.saves[0].requests < k) onDisk.push_back(saving.saves[0].bytes);
      for (const std::string& file : onDisk) {
        FakeDavServer after = server;
        after.failure = nullptr;
        Book again(file);
        SyncToEnd(again, after);
        const std::string at = "crash at request " + std::to_string(k) + (serverDidIt ? ", done by the server" : "");
        EXPECT_EQ(HereTexts(again), here) << at;
        EXPECT_EQ(ThereTexts(after), here) << at;
        for (const Person& person : again.doc.contacts()) {
          ASSERT_NE(person.card(), nullptr) << at << ": " << person[Person::DisplayName];
          const auto card = after.cards.find(person.card()->href);
          ASSERT_NE(card, after.cards.end()) << at << ": " << person[Person::DisplayName];
          EXPECT_EQ(card->second.etag, person.card()->etag) << at;
        }
        // And then the two agree: a quiet sync is one request (without
        // tokens, once the ctag our own uploads moved has been seen).
        if (!after.syncCollection) SyncToEnd(again, after);
        after.requests.clear();
        SyncToEnd(again, after);
        EXPECT_EQ(after.requests.size(), 1u) << at;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(SyncCrash, AFirstSyncStoppedAfterAnyRequestNeitherDoublesNorLoses) { ExpectEveryCrashRecovers(FirstSync()); }

TEST(SyncCrash, ALaterSyncStoppedAfterAnyRequestNeitherDoublesNorLoses) { ExpectEveryCrashRecovers(LaterSync()); }

TEST(SyncCrash, TheSameWithAServerWithoutSyncTokens) {
  Start start = LaterSync();
  start.server.syncCollection = false;
  Book book(start.file);
  book.doc.sync().syncToken.clear();
  start.file = book.Bytes();
  ExpectEveryCrashRecovers(start);
}

}  // namespace
