// Fuzz target: the contact file reader, on any bytes. Whatever it reads
// must write back to a file that reads to the same contacts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/contact_file.h"

using namespace zentalo::addressbook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Person> contacts;
  ReadContactFile(std::string_view(reinterpret_cast<const char*>(data), size), contacts, zentalo::Windows1252());

  std::string written;
  if (!WriteContactFile(contacts, written, zentalo::Windows1252())) std::abort();
  std::vector<Person> again;
  if (ReadContactFile(written, again, zentalo::Windows1252()) != ContactFileRead::kComplete || again != contacts) std::abort();
  return 0;
}
