#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A contact's lasting identity: given when the contact first comes into
// the document and never changed by an edit, a sort, a sync or the removal
// of another contact. Commands that act on a chosen contact hold it from
// the moment the user chooses until they act; the sync names its results
// by it.
namespace zentalo::addressbook {

struct ContactId {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  // An id nobody has: a contact not yet in a document.
  bool empty() const { return high == 0 && low == 0; }
  bool operator==(const ContactId& other) const { return high == other.high && low == other.low; }
  bool operator!=(const ContactId& other) const { return !(*this == other); }

  // As a version 4 UUID in lower case ("0f8fad5b-d9cb-469f-a165-70867728950e"):
  // the UID of the card the sync makes for the contact, so that a card sent
  // before a crash is found again as this contact's.
  std::string Text() const;
};

// A new id, 122 random bits (a version 4 UUID). Safe from any thread.
ContactId NewContactId();

// The id a UUID text names, case ignored; empty when `text` is no UUID.
ContactId ContactIdOfText(std::string_view text);

struct ContactIdHash {
  std::size_t operator()(const ContactId& id) const {
    return std::hash<std::uint64_t>()(id.high ^ (id.low * 0x9E3779B97F4A7C15ull));
  }
};

}  // namespace zentalo::addressbook
