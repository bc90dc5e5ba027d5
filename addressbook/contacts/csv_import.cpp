/*
 * Turns CSV text into contacts and adds them to an address book. One loop reads the header first,
 * then fills a Person from each record, completes its name and moves it to a callback. That
 * callback either collects the contacts in a vector or feeds them to a merger, which looks up a
 * duplicate and then appends, overwrites or drops. Completion has to come before the merge,
 * because duplicates are matched on the very name parts it may fill.
 */
#include "addressbook/contacts/csv_import.h"

#include <string>
#include <utility>

#include "addressbook/contacts/csv_columns.h"
#include "addressbook/contacts/csv_reader.h"
#include "addressbook/contacts/duplicate_index.h"
#include "addressbook/contacts/full_name.h"
#include "common/file_text.h"

namespace zentalo::addressbook {

namespace {

// Hands every contact of the text's records to `take`, one at a time, so
// that a duplicate dropped is never held; counts the records that fill no
// field into `skipped`. False when the text has no header line.
template <typename Take>
bool ForEachCsvContact(std::string_view ansiText, std::size_t& skipped, Take&& take) {
  CsvReader reader(ansiText);
  std::string_view header;
  if (!reader.ReadHeader(header)) return false;
  const CsvColumns columns(header);
  CsvContactMaker maker(columns);
  CsvRecord record;
  Person person;
  while (reader.ReadRecord(record)) {
    // The same Person goes in every round, moved from or left over from a skipped record, so Make
    // must not rely on what it finds there.
    if (!maker.Make(record, person)) {
      ++skipped;
      continue;
    }
    CompleteImportedName(person);
    take(std::move(person));
  }
  return true;
}

class ContactMerger {
 public:
  ContactMerger(std::vector<Person>& contacts, bool replaceDuplicates, CsvImportResult& result)
      : contacts_(contacts), replace_(replaceDuplicates), result_(result), duplicates_(contacts) {}

  void Add(Person&& record) {
    const std::size_t duplicate = duplicates_.Find(record);
    if (duplicate == DuplicateIndex::kNone) {
      // The contact has to be in the array before AddLast runs, since the index reads the array's
      // last element.
      contacts_.push_back(std::move(record));
      duplicates_.AddLast();
      ++result_.appended;
    } else if (replace_) {
      // The index needs no update here: a match has the same three names, so the slot's hash and
      // position still hold for the new contact.
      contacts_[duplicate] = std::move(record);
      ++result_.replaced;
    } else {
      ++result_.dropped;
    }
  }

 private:
  std::vector<Person>& contacts_;
  const bool replace_;
  CsvImportResult& result_;
  DuplicateIndex duplicates_;
};

}  // namespace

std::vector<Person> ReadCsvContacts(std::string_view utf8, std::size_t* skipped) {
  std::vector<Person> records;
  std::size_t empty = 0;
  ForEachCsvContact(utf8, empty, [&records](Person&& person) { records.push_back(std::move(person)); });
  // Counting goes through a local because the caller may pass null when the number is of no
  // interest.
  if (skipped != nullptr) *skipped = empty;
  return records;
}

void MergeImportedContacts(std::vector<Person>&& records, bool replaceDuplicates,
                           std::vector<Person>& contacts, CsvImportResult& result) {
  ContactMerger merger(contacts, replaceDuplicates, result);
  for (Person& record : records) merger.Add(std::move(record));
}

std::string ImportFinishedMessage(const CsvImportResult& result) {
  std::string message = kImportFinishedMessage;
  const std::size_t n = result.replacedCharacters;
  if (n == 1) {
    message += " 1 character that could not be read was replaced with \xEF\xBF\xBD.";
  } else if (n > 1) {
    message += " " + std::to_string(n) + " characters that could not be read were replaced with \xEF\xBF\xBD.";
  }
  return message;
}

CsvImportResult ImportCsv(std::string_view fileBytes, bool replaceDuplicates, const zentalo::CodePage& codePage,
                          std::vector<Person>& contacts) {
  // Must stay alive during the import, which reads the text through views.
  const zentalo::FileText text = zentalo::DecodeFileText(fileBytes, codePage);
  CsvImportResult result = ImportCsvText(text.utf8, replaceDuplicates, contacts);
  // Set after the import, because ImportCsvText starts from a fresh result and knows nothing of
  // the decoding.
  result.replacedCharacters = text.replaced;
  return result;
}

CsvImportResult ImportCsvText(std::string_view text, bool replaceDuplicates, std::vector<Person>& contacts) {
  CsvImportResult result;
  ContactMerger merger(contacts, replaceDuplicates, result);
  result.emptyFile = !ForEachCsvContact(text, result.skipped,
                                        [&merger](Person&& person) { merger.Add(std::move(person)); });
  return result;
}

}  // namespace zentalo::addressbook
