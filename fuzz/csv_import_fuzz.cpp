// Fuzz target: the CSV import on any bytes, the decoding of UTF-8, UTF-16
// and code page files included (the portable Windows-1252 standing in for
// the system's code page). What
// it imports must take no more room than the file allows, and must come
// back unchanged through the export and a second import.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/import_fuzz_book.h"
#include "addressbook/contacts/csv_export.h"
#include "addressbook/contacts/csv_import.h"

namespace {

using namespace zentalo::addressbook;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool replace = size % 2 == 1;

  std::vector<Person> contacts = zentalo::fuzz::StartingBook();
  const std::size_t before = contacts.size();
  const std::size_t textBefore = zentalo::fuzz::TextSize(contacts);

  const CsvImportResult result = ImportCsv(bytes, replace, zentalo::Windows1252(), contacts);
  if (contacts.size() != before + result.appended) std::abort();
  if ((replace && result.dropped != 0) || (!replace && result.replaced != 0)) std::abort();
  if (result.emptyFile && (result.Changed() || result.skipped != 0)) std::abort();
  // A byte of the file lands in one field at most, a line end grows to CR
  // LF, and name completion copies a name once more; a value no field
  // takes comes with a line break, a label of at most kMaxLabel bytes and
  // ": " in the notes.
  constexpr std::size_t kMaxLabel = 48;
  if (zentalo::fuzz::TextSize(contacts) > textBefore + (4 + kMaxLabel + 4) * size) std::abort();

  // Through the export and back, with names made unique so that no import
  // rule (duplicates, name completion, empty records) gets in the way.
  std::vector<Person> imported(contacts.begin() + static_cast<std::ptrdiff_t>(before), contacts.end());
  for (std::size_t i = 0; i < imported.size(); ++i) {
    const std::string first = "#" + std::to_string(i) + "#" + std::string(imported[i][Person::FirstName]);
    imported[i].Set(Person::FirstName, first);
  }
  std::string file;
  WriteCsvContacts(imported, file);
  std::vector<Person> again;
  // The imported text is UTF-8 and the export writes it as it is.
  ImportCsv(file, false, zentalo::Windows1252(), again);
  if (again != imported) std::abort();
  return 0;
}
