#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addressbook/contacts/csv_reader.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Which CSV column fills which contact field, as the header line names them.
//
// Header tokens: the header line is cut at every comma and every double
// quote, a run of them counting as one cut and giving no empty token; the
// tokens are numbered from 1 and compared whole, exact case, blanks
// included.
//
// The classic names, those of the Outlook Express and Windows address book
// export, map as they always have: the rightmost of two names for one field
// wins, and the column it names fills the field, even when empty there.
//
// The names of other exports (Outlook of any version, Google Contacts,
// Thunderbird, Windows Contacts) come on top: such a column fills a field
// only where the classic column left it empty, the first non-empty one in a
// fixed order of preference. The street columns (a second and third line,
// a post-office box) are joined instead, one line each. Google's numbered
// columns carry their kind in a neighbouring column ("Phone 1 - Type" or
// "Phone 1 - Label" beside "Phone 1 - Value"); the kind decides the field.
//
// Nothing is dropped: a further column's value that its field does not
// take, a value of a numbered group for which no field of its kind is free
// (the extra values of a " ::: " cell included) and an address for a side
// already filled go to the notes, a "Label: value" line each (see
// AppendLeftoverValue); the label is the column's header name, or the
// group's kind of value with the kind as written ("Phone (Mobile)"), a
// kind longer than kMaxKindInLabel left out.
//
// A hostile header could name thousands of such columns and make every
// record cost as much: at most kMaxMoreColumns further columns per field
// (the best) and kMaxGroupsPerKind numbered groups of each kind (the lowest
// numbers) count, far more than any export writes for 29 fields.
class CsvColumns {
 public:
  explicit CsvColumns(std::string_view headerLine);

  static constexpr std::size_t kMaxMoreColumns = 16;
  static constexpr std::size_t kMaxGroupsPerKind = 32;
  static constexpr std::size_t kMaxKindInLabel = 32;

 private:
  friend class CsvContactMaker;

  enum class GroupKind { kEmail, kPhone, kWebsite, kAddress };
  // The columns of an address group, by what they hold.
  enum AddressPart : std::size_t {
    kStreet, kExtendedAddress, kPoBox, kCity, kRegion, kPostalCode, kCountry, kFormatted,
    kAddressPartCount
  };
  struct KindGroup {
    GroupKind what;
    unsigned long number;
    std::size_t kindColumn = 0;
    // Phone, e-mail and web site groups use [0], their value.
    std::array<std::size_t, kAddressPartCount> columns{};
  };

  void AddNumberedColumn(std::string_view token, std::size_t column,
                         std::vector<std::array<std::size_t, 3>>& more,
                         std::map<std::pair<GroupKind, unsigned long>, std::size_t>& groupOf);

  // The column a classic name gives each field, from 1; 0 for none.
  std::array<std::size_t, Person::kFieldCount> classic_{};
  // Further columns per field, best first.
  std::array<std::vector<std::size_t>, Person::kFieldCount> more_;
  std::vector<KindGroup> groups_;
  // The header names of the further columns, by column, as labels.
  std::map<std::size_t, std::string> moreNames_;
};

// Makes contacts from records; keeps its buffers from one record to the next.
class CsvContactMaker {
 public:
  explicit CsvContactMaker(const CsvColumns& columns) : columns_(columns) {}

  // The contact that `record` gives, before name completion. False when the
  // record fills no field at all (a blank line, a line of commas): such a
  // record is no contact; false too when its text passes what a contact
  // can hold (Person::kMaxTextSize).
  bool Make(const CsvRecord& record, Person& person);

 private:
  std::string_view Column(const CsvRecord& record, std::size_t column) const;
  void JoinLines(const CsvRecord& record, std::size_t field);
  void PlaceValue(const CsvColumns::KindGroup& group, std::string_view value, std::string_view kind);
  void PlaceAddress(const CsvRecord& record, const CsvColumns::KindGroup& group, std::string_view kind);
  void AddLeftover(std::string label, std::string_view value);
  void NoteLeftovers(const CsvRecord& record);

  const CsvColumns& columns_;
  std::array<std::string_view, Person::kFieldCount> values_;
  // Fields made of several columns.
  std::array<std::string, Person::kFieldCount> built_;
  // Values without a field of their own, for the notes: label and value.
  std::vector<std::pair<std::string, std::string>> leftovers_;
};

}  // namespace zentalo::addressbook
