/*
 * Looks names up in an open-addressed table with linear probing, whose slots hold only a 32-bit
 * name hash and a contact index plus one. The names stay in the contact array, so a matching hash
 * is confirmed there. The constructor and AddLast both search before inserting, which keeps only
 * the first contact of equal names. AddLast looks at the array's last element alone, so it has to
 * be called after each single append.
 */
#include "addressbook/contacts/duplicate_index.h"

#include <cstring>
#include <string>
#include <string_view>

#include "addressbook/contacts/canonical_form.h"

namespace zentalo::addressbook {

namespace {

// Multiplication carries bits upward only; the shifts bring high bits back down, where the slot
// mask reads them.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t HashText(std::string_view text, std::uint64_t h) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = Mix(h ^ word) * 0x9E3779B97F4A7C15ULL;
  }
  // Zero padding gives the last 0 to 7 bytes a defined value: 11 bytes make one full word and a
  // tail of 3.
  std::uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  // The length keeps "ab" + "c" apart from "a" + "bc".
  return Mix(h ^ tail ^ (static_cast<std::uint64_t>(text.size()) << 56)) * 0x9E3779B97F4A7C15ULL;
}

// Names are compared in one normal form: "José" written composed and
// decomposed is one name.
std::uint32_t NameHash(const Person& person) {
  std::uint64_t h = 0x5A17EDULL;
  std::string storage;
  // Each field's hash seeds the next, so "Lee" as first name and "Lee" as last name hash
  // differently.
  for (const std::size_t field : {Person::FirstName, Person::MiddleName, Person::LastName}) {
    h = HashText(CanonicalForm(person[field], storage), h);
  }
  return static_cast<std::uint32_t>(Mix(h));
}

bool SameNames(const Person& a, const Person& b) {
  std::string mine;
  std::string theirs;
  for (const std::size_t field : {Person::LastName, Person::FirstName, Person::MiddleName}) {
    // Identical bytes need no normalizing. Otherwise each side needs its own buffer, as a returned
    // view may point into it.
    if (a[field] == b[field]) continue;
    if (CanonicalForm(a[field], mine) != CanonicalForm(b[field], theirs)) return false;
  }
  return true;
}

// A power of two, kept by doubling, so that size - 1 works as a bit mask.
constexpr std::size_t kFirstSize = 64;

}  // namespace

bool HasName(const Person& record) {
  return !record[Person::FirstName].empty() || !record[Person::MiddleName].empty() ||
         !record[Person::LastName].empty();
}

DuplicateIndex::DuplicateIndex(const std::vector<Person>& contacts) : contacts_(contacts) {
  std::size_t size = kFirstSize;
  while (size < 2 * contacts.size()) size *= 2;
  slots_.assign(size, Slot{0, 0});
  // In array order, and only the first of equal names: that one is the
  // duplicate of any record with these names.
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    if (HasName(contacts[i]) && Find(contacts[i]) == kNone) Insert(i, NameHash(contacts[i]));
  }
}

std::size_t DuplicateIndex::Find(const Person& record) const {
  if (!HasName(record)) return kNone;
  const std::uint32_t hash = NameHash(record);
  const std::size_t mask = slots_.size() - 1;
  // Wraps from the last slot to slot 0, and ends because at least half the slots are empty.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.indexPlusOne == 0) return kNone;
    if (slot.hash == hash && SameNames(contacts_[slot.indexPlusOne - 1], record)) {
      return slot.indexPlusOne - 1;
    }
  }
}

void DuplicateIndex::AddLast() {
  const std::size_t index = contacts_.size() - 1;
  const Person& added = contacts_[index];
  if (HasName(added) && Find(added) == kNone) Insert(index, NameHash(added));
}

void DuplicateIndex::Insert(std::size_t index, std::uint32_t hash) {
  // Must precede the mask, which depends on the size. With 64 slots, the 33rd entry (66 > 64)
  // doubles them to 128.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].indexPlusOne != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, static_cast<std::uint32_t>(index + 1)};
  ++used_;
}

void DuplicateIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, 0});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // The stored hashes suffice to place entries again; their names are already distinct.
  for (const Slot& slot : old) {
    if (slot.indexPlusOne == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].indexPlusOne != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace zentalo::addressbook
