#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Finds, for an imported record, the contact it duplicates: the first
// contact in array order whose first, middle and last names all equal the
// record's, exact case, in one normal form (CanonicalForm: "José" written
// composed or decomposed is one name). A record or contact without any of the three names
// is never a duplicate: a nickname or an e-mail address alone says nothing
// about who it is.
//
// A hash table of contact indices instead of a search through the whole
// array for every record: an import of n records into m contacts costs
// about n + m steps rather than n * (m + n).
class DuplicateIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Indexes `contacts`, which must outlive the index; only AddLast may
  // change the array while the index is in use.
  explicit DuplicateIndex(const std::vector<Person>& contacts);

  // The index of the contact `record` duplicates, or kNone.
  std::size_t Find(const Person& record) const;

  // Takes in the contact just appended to the array.
  void AddLast();

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t indexPlusOne;  // 0: empty
  };
  void Insert(std::size_t index, std::uint32_t hash);
  void Grow();

  const std::vector<Person>& contacts_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Whether `record` has a first, middle or last name.
bool HasName(const Person& record);

}  // namespace zentalo::addressbook
