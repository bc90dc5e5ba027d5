#include "addressbook/contacts/vcard_import.h"

#include <algorithm>
#include <string>
#include <utility>

#include "addressbook/contacts/full_name.h"
#include "addressbook/contacts/vcard_card.h"
#include "addressbook/contacts/vcard_lines.h"
#include "common/file_text.h"

namespace zentalo::addressbook {

namespace {

bool IsVCardValue(std::string_view value) {
  const std::size_t end = value.find_last_not_of(" \t");
  return end != std::string_view::npos && VCardNameIs(value.substr(0, end + 1), "VCARD");
}

// Cards open at once at most. A card inside a card (not an AGENT's) is
// read as a card of its own and the card around it goes on after its END;
// past this many, a BEGIN ends the innermost card, as one that never wrote
// its END.
constexpr std::size_t kMaxOpenCards = 8;

// Hands every card's contact to `take` with the number of cards that began
// before it: a card around another ends after it.
template <typename Take>
void ForEachVCardContact(std::string_view fileBytes, const zentalo::CodePage& codePage,
                         const zentalo::CodePageDecoder& charsets, std::size_t& skipped, std::size_t& replaced,
                         Take&& take) {
  // A file in UTF-8 or UTF-16 is read as UTF-8 whole, at once; any other
  // keeps its bytes, and each value is read in its own charset.
  zentalo::FileText utf8;
  std::string_view text = fileBytes;
  const zentalo::TextEncoding encoding = zentalo::DetectTextEncoding(fileBytes);
  const bool textIsUtf8 = encoding != zentalo::TextEncoding::kCodePage;
  if (textIsUtf8) {
    utf8 = zentalo::DecodeFileText(fileBytes, encoding, codePage);
    text = utf8.utf8;
    replaced += utf8.replaced;
  }

  // The open cards, the innermost last, and when each began; kept from
  // card to card for their buffers.
  std::vector<VCardCard> cards;
  std::vector<std::size_t> began;
  std::size_t open = 0;
  std::size_t begun = 0;
  int agentDepth = 0;  // levels of an AGENT's card, skipped
  bool afterAgent = false;
  VCardLineReader reader(text);
  std::string_view line;
  VCardLine parts;
  Person person;
  auto finish = [&] {
    --open;
    if (!cards[open].Finish(person)) {
      ++skipped;
      return;
    }
    CompleteImportedName(person);
    take(std::move(person), began[open]);
  };
  while (reader.Next(line)) {
    if (!SplitVCardLine(line, parts)) continue;
    const bool agent = afterAgent;
    afterAgent = false;
    if (VCardNameIs(parts.name, "BEGIN") && IsVCardValue(parts.value)) {
      if (open > 0 && (agent || agentDepth > 0)) {
        ++agentDepth;
        continue;
      }
      if (open == kMaxOpenCards) finish();
      if (open == cards.size()) {
        cards.emplace_back(codePage, charsets, textIsUtf8);
        began.push_back(0);
      }
      began[open] = begun++;
      cards[open++].Begin();
    } else if (VCardNameIs(parts.name, "END") && IsVCardValue(parts.value)) {
      if (agentDepth > 0) {
        --agentDepth;
      } else if (open > 0) {
        finish();
      }
    } else if (open > 0 && agentDepth == 0) {
      afterAgent = VCardNameIs(parts.name, "AGENT") && parts.value.find_first_not_of(" \t") == std::string_view::npos;
      cards[open - 1].Add(parts);
    }
  }
  while (open > 0) finish();
  for (const VCardCard& card : cards) replaced += card.replaced();
}

}  // namespace

std::vector<Person> ReadVCardContacts(std::string_view fileBytes, const zentalo::CodePage& codePage,
                                      const zentalo::CodePageDecoder& charsets, std::size_t* skipped,
                                      std::size_t* replaced) {
  std::vector<Person> contacts;
  std::vector<std::size_t> began;
  std::size_t empty = 0;
  std::size_t unread = 0;
  ForEachVCardContact(fileBytes, codePage, charsets, empty, unread, [&](Person&& person, std::size_t order) {
    // In file order: a card around others comes before them.
    const auto at = std::upper_bound(began.begin(), began.end(), order);
    contacts.insert(contacts.begin() + (at - began.begin()), std::move(person));
    began.insert(at, order);
  });
  if (skipped != nullptr) *skipped = empty;
  if (replaced != nullptr) *replaced = unread;
  return contacts;
}

CsvImportResult ImportVCards(std::string_view fileBytes, bool replaceDuplicates, const zentalo::CodePage& codePage,
                             const zentalo::CodePageDecoder& charsets, std::vector<Person>& contacts) {
  CsvImportResult result;
  std::vector<Person> records =
      ReadVCardContacts(fileBytes, codePage, charsets, &result.skipped, &result.replacedCharacters);
  MergeImportedContacts(std::move(records), replaceDuplicates, contacts, result);
  return result;
}

}  // namespace zentalo::addressbook
