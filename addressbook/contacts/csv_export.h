#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The CSV export: a file that the import reads back to the same contacts.
//
// A header line of the classic names, one per field in field order, then
// one line per contact; every field in double quotes, a double quote inside
// doubled, line breaks inside kept as they are; every line ends with a
// carriage return and line feed. The text is UTF-8, as the contacts keep
// it, after a byte-order mark: spreadsheets and mail programs take a file
// without one for their own code page.
//
// Importing the file into an empty address book gives back every contact
// field for field, except where the import's own rules decide otherwise:
// a contact that fills no field is skipped, the second of two contacts
// with the same first, middle and last name is a duplicate, a contact
// without those names but with a display name or a company gets its name
// completed, and a line feed without a carriage return comes back as both.

inline constexpr char kCsvExportMark[] = "\xEF\xBB\xBF";

// The header name written for `field`.
const char* CsvExportHeaderName(std::size_t field);

// Appends the whole file to `out`.
void WriteCsvContacts(const std::vector<Person>& contacts, std::string& out);

}  // namespace zentalo::addressbook
