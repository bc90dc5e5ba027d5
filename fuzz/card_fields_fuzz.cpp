// Fuzz target: a server's card for the sync, any bytes. Reading it, and
// writing the contact back onto it, must never crash or read out of
// bounds: the card is data from the network.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "addressbook/sync/card_fields.h"

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view card(reinterpret_cast<const char*>(data), size);
  const Person fields = FieldsOfCard(card);
  (void)UidOfCard(card);
  const std::string written = CardWithFields(card, fields, "fuzz-uid", CardVersion::k30);
  (void)FieldsOfCard(written);
  return 0;
}
