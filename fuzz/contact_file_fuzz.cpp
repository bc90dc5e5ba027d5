// Fuzz target: the contact file reader, on any bytes. Whatever it reads
// must write back to a file that reads to the same contacts, cards and
// sync state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/contact_file.h"

using namespace zentalo::addressbook;

namespace {

bool SameCards(const std::vector<Person>& a, const std::vector<Person>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const SyncedCardPtr& x = a[i].card();
    const SyncedCardPtr& y = b[i].card();
    if ((x == nullptr) != (y == nullptr) || (x != nullptr && *x != *y)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Person> contacts;
  SyncState sync;
  ReadContactFile(std::string_view(reinterpret_cast<const char*>(data), size), contacts, sync,
                  zentalo::Windows1252());

  std::string written;
  if (!WriteContactFile(contacts, sync, written, zentalo::Windows1252())) std::abort();
  std::vector<Person> again;
  SyncState syncAgain;
  if (ReadContactFile(written, again, syncAgain, zentalo::Windows1252()) != ContactFileRead::kComplete ||
      again != contacts || !SameCards(again, contacts) || !(syncAgain == sync)) {
    std::abort();
  }
  return 0;
}
