#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/person.h"
#include "common/code_page.h"

namespace zentalo::addressbook {

// The CSV import without its window: file bytes in, contacts changed.
//
// The Import command (id 32778) around it is ContactCommands::Import.

inline constexpr char kImportLogLine[] = "ImportContacts";
inline constexpr char kImportDefaultExtension[] = "*.csv";
inline constexpr char kImportReplaceQuestion[] =
    "Would you like to REPLACE duplicate entries that are found?";
inline constexpr char kImportOpenFailedMessage[] = "Import file could not be opened";
inline constexpr char kImportFinishedMessage[] = "Import finished.";

struct CsvImportResult {
  // The file held nothing at all, not even a header line: the import ends
  // without "Import finished." and without any change.
  bool emptyFile = false;
  // New contacts, at the end of the array in file order.
  std::size_t appended = 0;
  // Duplicates overwritten in replace mode.
  std::size_t replaced = 0;
  // Duplicates left out without replace mode.
  std::size_t dropped = 0;
  // Records that filled no field (a blank line, a line of commas).
  std::size_t skipped = 0;
  // Characters of the file that could not be read, each now U+FFFD (see
  // DecodeFileText).
  std::size_t replacedCharacters = 0;

  // The document counts as modified whenever a contact was appended or
  // overwritten, even with the very same fields.
  bool Changed() const { return appended != 0 || replaced != 0; }
};

// The message that ends an import: kImportFinishedMessage, and when some
// characters could not be read, how many were replaced:
// "Import finished. 3 characters that could not be read were replaced
// with ï¿½." (U+FFFD in UTF-8).
std::string ImportFinishedMessage(const CsvImportResult& result);

// Imports the CSV file `fileBytes` into `contacts`. The text is first made
// UTF-8 (see DecodeFileText: a file without a mark of UTF-8 or UTF-16 that
// is not valid UTF-8 is in `codePage`); the first line is the header (see CsvColumns), every
// further record becomes a contact (see CsvReader), whose names are
// completed (CompleteImportedName) and which then replaces or stays out of
// the way of its duplicate (see DuplicateIndex), or is appended. Records
// appended earlier in the same import count as contacts.
CsvImportResult ImportCsv(std::string_view fileBytes, bool replaceDuplicates, const zentalo::CodePage& codePage,
                          std::vector<Person>& contacts);
// The same for the file's text already made UTF-8.
CsvImportResult ImportCsvText(std::string_view utf8, bool replaceDuplicates, std::vector<Person>& contacts);

// The contacts the records of a UTF-8 text give, in file order, completed
// but not yet compared with any address book; `skipped` counts the records
// that filled no field. Empty when the text is.
std::vector<Person> ReadCsvContacts(std::string_view utf8, std::size_t* skipped = nullptr);

// Adds `records` to `contacts` one by one, in order: a record with a
// duplicate overwrites it in replace mode and is dropped otherwise; any
// other record is appended. Counts into `result`.
void MergeImportedContacts(std::vector<Person>&& records, bool replaceDuplicates,
                           std::vector<Person>& contacts, CsvImportResult& result);

}  // namespace zentalo::addressbook
