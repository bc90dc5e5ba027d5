#include "addressbook/contacts/vcard_import.h"

#include <string>
#include <utility>

#include "addressbook/contacts/full_name.h"
#include "addressbook/contacts/vcard_card.h"
#include "addressbook/contacts/vcard_lines.h"

namespace zentalo::addressbook {

namespace {

bool IsVCardValue(std::string_view value) {
  const std::size_t end = value.find_last_not_of(" \t");
  return end != std::string_view::npos && VCardNameIs(value.substr(0, end + 1), "VCARD");
}

// Hands every card's contact to `take`, in file order.
template <typename Take>
void ForEachVCardContact(std::string_view fileBytes, const AnsiConverter& converter, std::size_t& skipped,
                         Take&& take) {
  std::string storage;
  std::string_view text = fileBytes;
  const TextEncoding encoding = DetectTextEncoding(fileBytes);
  const bool utf16 = encoding == TextEncoding::kUtf16LeWithBom || encoding == TextEncoding::kUtf16BeWithBom;
  if (utf16) {
    text = TextInAnsi(fileBytes, converter, storage);
  } else if (encoding == TextEncoding::kUtf8WithBom) {
    text.remove_prefix(3);
  }

  VCardCard card(converter, utf16);
  VCardLineReader reader(text);
  std::string_view line;
  VCardLine parts;
  Person person;
  int depth = 0;
  bool afterAgent = false;
  auto finish = [&] {
    if (!card.Finish(person)) {
      ++skipped;
      return;
    }
    CompleteImportedName(person);
    take(std::move(person));
  };
  while (reader.Next(line)) {
    if (!SplitVCardLine(line, parts)) continue;
    const bool agent = afterAgent;
    afterAgent = false;
    if (VCardNameIs(parts.name, "BEGIN") && IsVCardValue(parts.value)) {
      // Only a 2.1 AGENT holds a card inside a card; any other BEGIN ends
      // a card that never wrote its END.
      if (depth >= 1 && agent) {
        ++depth;
        continue;
      }
      if (depth >= 1) finish();
      depth = 1;
      card.Begin();
    } else if (VCardNameIs(parts.name, "END") && IsVCardValue(parts.value)) {
      if (depth == 1) finish();
      if (depth > 0) --depth;
    } else if (depth == 1) {
      afterAgent = VCardNameIs(parts.name, "AGENT") && parts.value.find_first_not_of(" \t") == std::string_view::npos;
      card.Add(parts);
    }
  }
  if (depth >= 1) finish();
}

}  // namespace

std::vector<Person> ReadVCardContacts(std::string_view fileBytes, const AnsiConverter& converter,
                                      std::size_t* skipped) {
  std::vector<Person> contacts;
  std::size_t empty = 0;
  ForEachVCardContact(fileBytes, converter, empty, [&contacts](Person&& person) {
    contacts.push_back(std::move(person));
  });
  if (skipped != nullptr) *skipped = empty;
  return contacts;
}

CsvImportResult ImportVCards(std::string_view fileBytes, bool replaceDuplicates, const AnsiConverter& converter,
                             std::vector<Person>& contacts) {
  CsvImportResult result;
  std::vector<Person> records = ReadVCardContacts(fileBytes, converter, &result.skipped);
  MergeImportedContacts(std::move(records), replaceDuplicates, contacts, result);
  return result;
}

}  // namespace zentalo::addressbook
