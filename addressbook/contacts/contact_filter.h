#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/contacts/text_fold.h"
#include "addressbook/listctrl/row_model.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Zentalo's own: the filter over the contact list.
//
// A typed word, ready for matching: its text with case and accents folded
// away (see TextFold), and, for a word of digits and phone punctuation
// only, its digits (eleven beginning with "1" without that "1":
// WithoutCountryCodeOne).
struct FilterWord {
  std::string folded;
  std::string digits;  // empty unless the word may be a phone number
};

// The most of a filter text that counts, in bytes; the filter box takes no
// more. Typed or pasted, a keystroke's work stays bounded.
inline constexpr std::size_t kMaxFilterText = 256;

// The words of a filter text's first kMaxFilterText bytes, split at white
// space; none for an empty or blank text. A word that another word implies
// is left out: a repeated word, and one found in another ("smi" beside
// "smith": every contact that holds "smith" holds "smi").
std::vector<FilterWord> ParseFilterWords(std::string_view text, const TextFold& fold);

// True when, for every word, some field of `person` contains it (case and
// accents ignored), or, for a phone-like word, the digits of some phone
// field contain the word's digits ("010-4477" finds "(555) 010-4477").
// Every contact matches no words.
bool ContactMatches(const Person& person, const std::vector<FilterWord>& words, const TextFold& fold);

// The status bar's text while a filter is on: "3 of 120 contacts".
std::string FilterStatusText(std::size_t shown, std::size_t total);

// Which contacts of the document the list shows. The filter follows the
// document as one of its observers, told before the list: a contact added
// or changed while a filter is on stays shown until the filter text
// changes; a file opened or imported is filtered anew.
class ContactFilter : public RowFilter, public ContactsObserver {
 public:
  // `fold` outlives the filter.
  ContactFilter(const AddressDoc& document, const TextFold& fold) : document_(document), fold_(fold) {}

  // Takes a new filter text; false when its words are those already in
  // force (nothing to show anew).
  bool SetText(std::string_view text);
  bool active() const { return !words_.empty(); }
  // How many contacts are shown; every contact without a filter.
  std::size_t ShownCount() const;
  std::size_t TotalCount() const { return document_.contacts().size(); }

  // RowFilter: rows carry contact numbers (index + 1).
  bool Shows(std::uint32_t contactNumber) const override;
  // ContactsObserver.
  void OnContactsChanged(const ContactsChange& change) override;

 private:
  void MatchAll();
  void MatchShown();

  const AddressDoc& document_;
  const TextFold& fold_;
  std::string text_;
  std::vector<FilterWord> words_;
  // One flag per contact, by index; empty without a filter.
  std::vector<std::uint8_t> shown_;
};

}  // namespace zentalo::addressbook
