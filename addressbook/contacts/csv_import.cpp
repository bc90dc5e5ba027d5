#include "addressbook/contacts/csv_import.h"

#include <string>
#include <utility>

#include "addressbook/contacts/csv_columns.h"
#include "addressbook/contacts/csv_reader.h"
#include "addressbook/contacts/duplicate_index.h"
#include "addressbook/contacts/full_name.h"

std::vector<CPerson> ReadCsvContacts(std::string_view ansiText, std::size_t* skipped) {
  std::vector<CPerson> records;
  std::size_t empty = 0;
  CsvReader reader(ansiText);
  std::string_view header;
  if (reader.ReadHeader(header)) {
    const CsvColumns columns(header);
    CsvContactMaker maker(columns);
    CsvRecord record;
    CPerson person;
    while (reader.ReadRecord(record)) {
      if (!maker.Make(record, person)) {
        ++empty;
        continue;
      }
      CompleteImportedName(person);
      records.push_back(std::move(person));
    }
  }
  if (skipped != nullptr) *skipped = empty;
  return records;
}

void MergeImportedContacts(std::vector<CPerson>&& records, bool replaceDuplicates,
                           std::vector<CPerson>& contacts, CsvImportResult& result) {
  DuplicateIndex duplicates(contacts);
  for (CPerson& record : records) {
    const std::size_t duplicate = duplicates.Find(record);
    if (duplicate == DuplicateIndex::kNone) {
      contacts.push_back(std::move(record));
      duplicates.AddLast();
      ++result.appended;
    } else if (replaceDuplicates) {
      contacts[duplicate] = std::move(record);
      ++result.replaced;
    } else {
      ++result.dropped;
    }
  }
}

CsvImportResult ImportCsv(std::string_view fileBytes, bool replaceDuplicates,
                          const AnsiConverter& converter, std::vector<CPerson>& contacts) {
  CsvImportResult result;
  std::string storage;
  const std::string_view text = TextInAnsi(fileBytes, converter, storage);
  std::string_view header;
  if (!CsvReader(text).ReadHeader(header)) {
    result.emptyFile = true;
    return result;
  }
  MergeImportedContacts(ReadCsvContacts(text, &result.skipped), replaceDuplicates, contacts, result);
  return result;
}
