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
#include "common/phone/phone_number.h"

namespace zentalo::addressbook {

// Zentalo's own: the filter over the contact list.
//
// A typed word, ready for matching: its text with case and accents folded
// away (see TextFold), and, for a word of digits and phone punctuation
// only, its digits read as the caller lookup reads a number
// (phone::ReadPhoneNumber against the home line's country).
struct FilterWord {
  std::string folded;
  // Empty unless the word may be a phone number. With a country ("+44 20
  // 79", "011 44 20 79"): its national number; else its digits as typed.
  std::string digits;
  // Without a country: its national number in the home country ("1-555-010"
  // in the United States: 555010); else the same as `digits`.
  std::string national;
  // The country the word names, 0 for none: a number of another country
  // does not match it.
  unsigned countryCode = 0;
};

// The most of a filter text that counts, in bytes; the filter box takes no
// more. Typed or pasted, a keystroke's work stays bounded.
inline constexpr std::size_t kMaxFilterText = 256;

// The words of a filter text's first kMaxFilterText bytes, split at white
// space; none for an empty or blank text. A word that another word implies
// is left out: a repeated word, and one found in another ("smi" beside
// "smith": every contact that holds "smith" holds "smi").
std::vector<FilterWord> ParseFilterWords(std::string_view text, const TextFold& fold,
                                         const phone::PhoneRegion& home = phone::UnitedStates());

// True when, for every word, some field of `person` contains it (case and
// accents ignored), or, for a phone-like word, the digits of some phone
// field (letters as their keypad digits) contain the word's digits or its
// national number ("010-4477" and "+1 555 010" find "(555) 010-4477"), in
// a field of no other country than the word's.
// Every contact matches no words.
bool ContactMatches(const Person& person, const std::vector<FilterWord>& words, const TextFold& fold,
                    const phone::PhoneRegion& home = phone::UnitedStates());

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
  // The home line's country, from the settings; words typed from now on
  // are read against it.
  void SetHome(const phone::PhoneRegion& home) { home_ = &home; }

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
  const phone::PhoneRegion* home_ = &phone::UnitedStates();
  std::string text_;
  std::vector<FilterWord> words_;
  // One flag per contact, by index; empty without a filter.
  std::vector<std::uint8_t> shown_;
};

}  // namespace zentalo::addressbook
