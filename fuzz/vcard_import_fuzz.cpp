// Fuzz target: Zentalo's own vCard import on any bytes (UTF-8, UTF-16,
// charsets and quoted-printable text, the portable Windows-1252 standing in
// for the system's code pages). What
// it imports must take no more room than the file allows, and must come
// back unchanged through the vCard export and a second import.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/import_fuzz_book.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"

namespace {

using namespace zentalo::addressbook;

// A line break of any kind comes back from the export as CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool replace = size % 2 == 1;

  std::vector<Person> contacts = zentalo::fuzz::StartingBook();
  const std::size_t before = contacts.size();
  const std::size_t textBefore = zentalo::fuzz::TextSize(contacts);

  const CsvImportResult result = ImportVCards(bytes, replace, zentalo::Windows1252(), zentalo::Windows1252(), contacts);
  if (contacts.size() != before + result.appended) std::abort();
  if ((replace && result.dropped != 0) || (!replace && result.replaced != 0)) std::abort();
  // A byte of the file lands in one field at most, name completion copies
  // a name once more, and a value without a field comes with a label of at
  // most 32 bytes, ": " and a line break in the notes.
  if (zentalo::fuzz::TextSize(contacts) > textBefore + (4 + 40) * size) std::abort();

  std::vector<Person> imported(contacts.begin() + static_cast<std::ptrdiff_t>(before), contacts.end());
  for (std::size_t i = 0; i < imported.size(); ++i) {
    const std::string first = "#" + std::to_string(i) + "#" + std::string(imported[i][Person::FirstName]);
    imported[i].Set(Person::FirstName, first);
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      imported[i].Set(field, WithCrLf(imported[i][field]));
    }
  }
  std::string file;
  WriteVCards(imported, file);
  std::vector<Person> again;
  ImportVCards(file, false, zentalo::Windows1252(), zentalo::Windows1252(), again);
  if (again != imported) std::abort();
  return 0;
}
