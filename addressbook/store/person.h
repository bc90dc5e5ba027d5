#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "addressbook/store/contact_id.h"
#include "addressbook/store/synced_card.h"

namespace zentalo::addressbook {

// One contact: 29 text fields in a fixed order. The order is the contact
// file's order, so it can never change. Fields hold UTF-8 text, any length,
// line breaks included; the record neither validates nor trims them.
//
// The fields sit back to back in one buffer. A record loaded from a file
// keeps its text in a block it shares with the records loaded beside it
// (PersonTextBlocks), so a load makes a handful of allocations rather than
// one per contact; the first change gives the record a buffer of its own.
class PersonTextBlocks;

class Person {
 public:
  enum Field : std::size_t {
    FirstName = 0,
    LastName,
    MiddleName,
    DisplayName,
    Nickname,
    Email,
    HomeStreet,
    HomeCity,
    HomeZip,
    HomeState,
    HomeCountry,
    HomePhone,
    HomeFax,
    HomeMobile,
    HomeWebPage,
    WorkStreet,
    WorkCity,
    WorkZip,
    WorkState,
    WorkCountry,
    WorkWebPage,
    WorkPhone,
    WorkFax,
    WorkMobile,
    WorkCompany,
    WorkJobTitle,
    WorkDept,
    WorkOffice,
    Notes,
  };
  static constexpr std::size_t kFieldCount = 29;

  Person() = default;

  // Empties all 29 fields.
  void Clear();

  // Index 0 to 28; out-of-range indices are a programming error. The view
  // stays valid until the record is next changed.
  std::string_view operator[](std::size_t index) const {
    assert(index < kFieldCount);
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text() + begin, ends_[index] - begin);
  }

  // A record holds at most 4 GiB of text in all, as the contact file
  // can; Set and Assign refuse more and leave the record unchanged.
  static constexpr std::size_t kMaxTextSize = 0xFFFFFFFFu;
  bool Set(std::size_t index, std::string_view text);
  // All 29 fields at once, in index order.
  bool Assign(const std::array<std::string_view, kFieldCount>& fields);
  // The same, the text placed in `blocks` (a load's shared room).
  bool Assign(const std::array<std::string_view, kFieldCount>& fields, PersonTextBlocks& blocks);

  // Every field's text back to back, for a look at all of them at once
  // (whether a record is all ASCII).
  std::string_view AllText() const { return std::string_view(text(), ends_[kFieldCount - 1]); }

  // The card on the sync server this contact is, or null. It is not a
  // field: Clear, Set and Assign leave it, and == does not compare it.
  const SyncedCardPtr& card() const { return card_; }
  void SetCard(SyncedCardPtr card) { card_ = std::move(card); }

  // The contact's lasting identity (contact_id.h): empty until the
  // document takes the contact in. Like the card it is no field.
  const ContactId& id() const { return id_; }
  void SetId(const ContactId& id) { id_ = id; }

  bool operator==(const Person& other) const { return ends_ == other.ends_ && AllText() == other.AllText(); }
  bool operator!=(const Person& other) const { return !(*this == other); }

 private:
  const char* text() const { return shared_ != nullptr ? sharedText_ : text_.data(); }
  // Moves shared text into text_ before a change.
  void OwnText();
  // Sizes the fields' ends for `fields`; false when they hold too much.
  bool PlanEnds(const std::array<std::string_view, kFieldCount>& fields, std::size_t& total);
  static void CopyFields(const std::array<std::string_view, kFieldCount>& fields, char* out);

  // Copying a record copies its own text or shares the loaded block: the
  // implicit copy and move members do exactly that, and self-assignment
  // leaves it unchanged.
  std::shared_ptr<const char[]> shared_;      // the load's block, when the text is there
  const char* sharedText_ = nullptr;          // where the fields begin in it
  std::string text_;                          // the fields, back to back, when not shared
  // Where each field ends in text_; 32 bits keep the record small.
  std::array<std::uint32_t, kFieldCount> ends_{};
  SyncedCardPtr card_;
  ContactId id_;
};

// Room for the text of many loaded records, handed out in large blocks
// that the records share and that live as long as one of them does.
class PersonTextBlocks {
 public:
  static constexpr std::size_t kBlockSize = 1 << 20;
  // `expected`: about how much text is coming, so that a small file does
  // not take a whole block.
  explicit PersonTextBlocks(std::size_t expected = kBlockSize) : expected_(expected) {}

  // `size` bytes that stay where they are; `owner` then shares their block.
  char* Allocate(std::size_t size, std::shared_ptr<const char[]>& owner);

 private:
  std::size_t expected_;
  std::shared_ptr<char[]> block_;
  std::size_t used_ = 0;
  std::size_t size_ = 0;
};

// The name of a field as the rest of the program spells it ("FirstName").
const char* FieldName(std::size_t index);

}  // namespace zentalo::addressbook
