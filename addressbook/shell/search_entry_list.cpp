#include "addressbook/shell/search_entry_list.h"

#include <algorithm>

namespace zentalo::addressbook {

namespace {

// Keeps a buffer's memory for the next build unless it uses less than half
// of it: writing into memory written before is many times faster than into
// fresh memory, whose every page the system maps at its first write.
template <class Vector>
void ReleaseSpare(Vector& buffer) {
  constexpr std::size_t kKeptSpare = std::size_t{1} << 20;
  if ((buffer.capacity() - buffer.size()) * sizeof(buffer[0]) > kKeptSpare && buffer.capacity() > 2 * buffer.size()) {
    buffer.shrink_to_fit();
  }
}

}  // namespace

void SearchEntryList::Build(const std::vector<Person>& contacts) {
  text_.clear();
  starts_.clear();
  contacts_.clear();
  order_.clear();
  // Room for a realistic address book's entries, grown only beyond: pages
  // reserved and never written cost nothing.
  constexpr std::size_t kEntriesPerContact = 6;
  constexpr std::size_t kBytesPerEntry = 64;
  text_.reserve(contacts.size() * kEntriesPerContact * kBytesPerEntry);
  starts_.reserve(contacts.size() * kEntriesPerContact + 1);
  contacts_.reserve(contacts.size() * kEntriesPerContact);
  // starts_ ends with the end of the last entry: the start of the next.
  starts_.push_back(0);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    ForEachSearchEntry(contacts[i], [&](std::string_view variant, std::string_view tag, std::string_view number) {
      AppendText(variant, tag, number);
      contacts_.push_back(static_cast<std::uint32_t>(i));
    });
  }
  ReleaseSpare(text_);
  ReleaseSpare(starts_);
  ReleaseSpare(contacts_);
}

void SearchEntryList::AppendText(std::string_view variant, std::string_view tag, std::string_view number) {
  // Written in place, without a string per entry: the parts are short and
  // a call per part to the C library costs more than the copying.
  const std::size_t at = text_.size();
  text_.resize(at + variant.size() + tag.size() + number.size());
  char* out = text_.data() + at;
  for (const std::string_view part : {variant, tag, number}) {
    for (const char c : part) *out++ = c;
  }
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void SearchEntryList::RemoveContact(std::uint32_t contact, bool shiftLater) {
  order_.erase(std::remove_if(order_.begin(), order_.end(), [&](std::uint32_t built) { return contacts_[built] == contact; }),
               order_.end());
  for (std::uint32_t& index : contacts_) {
    if (index == contact) {
      index = kRemoved;
    } else if (shiftLater && index != kRemoved && index > contact) {
      --index;
    }
  }
}

std::size_t SearchEntryList::AppendBuilt(const Person& person, std::uint32_t contact) {
  if (starts_.empty()) starts_.push_back(0);
  const std::size_t first = BuiltCount();
  // starts_ ends with the end of the last entry: the start of the next.
  ForEachSearchEntry(person, [&](std::string_view variant, std::string_view tag, std::string_view number) {
    AppendText(variant, tag, number);
    contacts_.push_back(contact);
  });
  return first;
}

void SearchEntryList::InsertInOrder(int position, std::uint32_t built) {
  order_.insert(order_.begin() + position, built);
}

void SearchEntryList::Assign(const std::vector<SearchEntry>& entries, const std::vector<std::uint32_t>& order) {
  Clear();
  std::size_t bytes = 0;
  for (const SearchEntry& entry : entries) bytes += entry.text.size();
  text_.reserve(bytes);
  starts_.reserve(entries.size() + 1);
  contacts_.reserve(entries.size());
  starts_.push_back(0);
  for (const SearchEntry& entry : entries) {
    AppendText(entry.text, std::string_view(), std::string_view());
    contacts_.push_back(entry.contactIndex);
  }
  order_ = order;
}

void SearchEntryList::Clear() {
  // Released, not kept: the next list may be much smaller.
  UninitializedVector<char>().swap(text_);
  std::vector<std::uint32_t>().swap(starts_);
  std::vector<std::uint32_t>().swap(contacts_);
  std::vector<std::uint32_t>().swap(order_);
}

std::string_view SearchEntryList::Text(int entry) const {
  if (entry < 0 || entry >= Count()) return std::string_view();
  return BuiltText(order_[static_cast<std::size_t>(entry)]);
}

std::uint32_t SearchEntryList::ContactIndex(int entry) const {
  return entry >= 0 && entry < Count() ? contacts_[order_[static_cast<std::size_t>(entry)]] : 0;
}

std::size_t SearchEntryList::Bytes() const {
  return text_.capacity() + (starts_.capacity() + contacts_.capacity() + order_.capacity()) * sizeof(std::uint32_t);
}

int SearchEntryList::FindFrom(std::string_view pattern, int from, const EntryCollation& collation) const {
  const std::string key = collation.PrimaryKey(pattern);
  const auto begins = [&key](const std::string& other) { return other.compare(0, key.size(), key) == 0; };
  // Every entry that begins with the pattern stands among those whose key
  // begins with the pattern's key, and those stand together.
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (collation.PrimaryKey(Text(middle)) < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const int first = low;
  high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (begins(collation.PrimaryKey(Text(middle)))) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  for (int entry = std::max(first, from); entry < low; ++entry) {
    if (collation.BeginsWith(Text(entry), pattern)) return entry;
  }
  return -1;
}

int SearchEntryList::FindPrefix(std::string_view prefix, int start, const EntryCollation& collation) const {
  if (prefix.empty() || Count() == 0) return -1;
  const std::string text(prefix);
  // A list box also finds "[name" and "[-name" for "name": the forms it
  // gives drives and folders.
  const std::string patterns[] = {text, "[" + text, "[-" + text};
  const auto firstFrom = [&](int from) {
    int best = -1;
    for (const std::string& pattern : patterns) {
      const int found = FindFrom(pattern, from, collation);
      if (found >= 0 && (best < 0 || found < best)) best = found;
    }
    return best;
  };
  const int from = start + 1 >= Count() || start < -1 ? 0 : start + 1;
  const int found = firstFrom(from);
  return found >= 0 || from == 0 ? found : firstFrom(0);
}

}  // namespace zentalo::addressbook
