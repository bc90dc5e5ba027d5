#include "addressbook/store/contact_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "common/utf8.h"

namespace zentalo::addressbook {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }
  std::size_t position() const { return position_; }

  bool ReadUint(std::size_t size, std::uint32_t& value) {
    if (remaining() < size) return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    }
    position_ += size;
    return true;
  }

  bool ReadCount(std::uint32_t& count) {
    std::uint32_t shortCount = 0;
    if (!ReadUint(2, shortCount)) return false;
    if (shortCount != 0xFFFF) {
      count = shortCount;
      return true;
    }
    return ReadUint(4, count);
  }

  // `text` views the string's bytes; `wide` tells that they are UTF-16LE
  // code units.
  bool ReadString(std::string_view& text, bool& wide) {
    wide = false;
    // Most fields are short: a one-byte length and its text.
    if (position_ < bytes_.size()) {
      const auto shortLength = static_cast<unsigned char>(bytes_[position_]);
      if (shortLength < 0xFF) {
        if (shortLength >= remaining()) return false;
        text = std::string_view(bytes_.data() + position_ + 1, shortLength);
        position_ += 1 + shortLength;
        return true;
      }
    }
    return ReadLongString(text, wide);
  }

 private:
  // The 3- and 7-byte lengths and the wide form.
  bool ReadLongString(std::string_view& text, bool& wide) {
    std::uint32_t length = 0;
    if (!ReadLength(length, wide)) return false;
    std::uint32_t size = length;
    if (wide) {
      if (length > remaining() / 2) return false;
      size = length * 2;
    }
    if (size > remaining()) return false;
    text = bytes_.substr(position_, size);
    position_ += size;
    return true;
  }

  // 1, 3 or 7 bytes; a 3-byte form of 0xFFFE marks a wide string, whose
  // count follows in the same forms.
  bool ReadLength(std::uint32_t& length, bool& wide) {
    if (!ReadUint(1, length)) return false;
    if (length < 0xFF) return true;
    if (!ReadUint(2, length)) return false;
    if (length == 0xFFFE && !wide) {
      wide = true;
      return ReadLength(length, wide);
    }
    return length != 0xFFFF || ReadUint(4, length);
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

char* PutUint(char* out, std::uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::size_t CountSize(std::size_t count) { return count < 0xFFFF ? 2 : 6; }

std::size_t LengthSize(std::size_t length) {
  return length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7;
}

char* PutLength(char* out, std::uint32_t length) {
  if (length < 0xFF) return PutUint(out, length, 1);
  *out++ = '\xFF';
  if (length < 0xFFFE) return PutUint(out, length, 2);
  out = PutUint(out, 0xFFFF, 2);
  return PutUint(out, length, 4);
}

// The wide form: FF, the marker FFFE, the count of UTF-16 units, the units.
void AppendWideString(std::string_view utf8, std::string& out) {
  const std::u16string units = zentalo::Utf8ToUtf16(utf8);
  char head[10] = {'\xFF', '\xFE', '\xFF'};
  const char* end = PutLength(head + 3, static_cast<std::uint32_t>(units.size()));
  out.append(head, static_cast<std::size_t>(end - head));
  for (const char16_t unit : units) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
}

ContactFileRead ReadRecords(std::string_view bytes, Reader& reader, std::vector<Person>& contacts,
                            const zentalo::CodePage& codePage) {
  std::uint32_t count = 0;
  if (!reader.ReadCount(count)) return ContactFileRead::kDamaged;

  // A record takes at least 29 bytes, so a damaged count can never make us
  // reserve more than the file could hold.
  const std::size_t possible = reader.remaining() / Person::kFieldCount;
  contacts.reserve(count < possible ? count : possible);
  // The text of a record's strings that had to be converted: most are
  // ASCII and are taken from the file's bytes as they are.
  std::array<std::string, Person::kFieldCount> converted;
  std::array<std::string_view, Person::kFieldCount> fields{};
  PersonTextBlocks blocks(bytes.size());
  // The 8-bit strings before `end` that are not ASCII, made UTF-8.
  auto convertNarrow = [&](std::size_t end) {
    for (std::size_t field = 0; field < end; ++field) {
      if (fields[field].data() == converted[field].data() || zentalo::IsAscii(fields[field])) continue;
      converted[field].clear();
      codePage.AppendUtf8(fields[field], converted[field]);
      fields[field] = converted[field];
    }
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t recordStart = reader.position();
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      bool isWide = false;
      if (!reader.ReadString(fields[field], isWide)) {
        // The record being read keeps the fields it got, and no more.
        for (std::size_t rest = field; rest < Person::kFieldCount; ++rest) fields[rest] = {};
        convertNarrow(field);
        contacts.emplace_back();
        contacts.back().Assign(fields, blocks);
        return ContactFileRead::kDamaged;
      }
      if (isWide) {
        converted[field].clear();
        zentalo::AppendUtf16AsUtf8(fields[field], false, converted[field]);
        fields[field] = converted[field];
      }
    }
    // Looked at once for the whole record, lengths and all: a record that
    // is ASCII through and through is the rule.
    if (!zentalo::IsAscii(bytes.substr(recordStart, reader.position() - recordStart))) {
      convertNarrow(Person::kFieldCount);
    }
    contacts.emplace_back();
    // More text than one record can hold: the file cannot be ours.
    if (!contacts.back().Assign(fields, blocks)) return ContactFileRead::kDamaged;
  }
  return ContactFileRead::kComplete;
}

constexpr char kSyncMagic[8] = {'Z', 't', 'S', 'y', 'n', 'c', '0', '1'};
constexpr char kIdMagic[8] = {'Z', 't', 'I', 'd', 's', '0', '0', '1'};

// A string of the sync section: UTF-8 in the 8-bit form (the wide form read
// too); bytes that are not UTF-8 become U+FFFD.
bool ReadSectionText(Reader& reader, std::string& text) {
  std::string_view raw;
  bool wide = false;
  if (!reader.ReadString(raw, wide)) return false;
  text.clear();
  if (wide) {
    zentalo::AppendUtf16AsUtf8(raw, false, text);
  } else {
    zentalo::AppendValidUtf8(raw, text);
  }
  return true;
}

// All or nothing: `contacts` get their cards and `sync` its state only when
// the whole section reads.
void ReadSyncSection(std::string_view body, std::vector<Person>& contacts, SyncState& sync) {
  Reader section(body);
  SyncState state;
  std::uint32_t count = 0;
  if (!ReadSectionText(section, state.collection) || !ReadSectionText(section, state.syncToken) ||
      !ReadSectionText(section, state.ctag) || !section.ReadUint(4, count)) {
    return;
  }
  std::vector<SyncedCardPtr> cards(contacts.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t number = 0;
    SyncedCard card;
    if (!section.ReadUint(4, number) || !ReadSectionText(section, card.uid) || !ReadSectionText(section, card.href) ||
        !ReadSectionText(section, card.etag) || !ReadSectionText(section, card.vcard)) {
      return;
    }
    if (number == 0) {
      state.removed.push_back(std::move(card));
    } else if (number <= cards.size() && cards[number - 1] == nullptr) {
      cards[number - 1] = std::make_shared<const SyncedCard>(std::move(card));
    } else {
      return;  // a record the file does not have, or one named twice
    }
  }
  for (std::size_t i = 0; i < cards.size(); ++i) contacts[i].SetCard(std::move(cards[i]));
  state.refused = std::move(sync.refused);
  sync = std::move(state);
}

bool ReadId(Reader& reader, ContactId& id) {
  std::uint32_t part[4] = {};
  for (std::uint32_t& p : part) {
    if (!reader.ReadUint(4, p)) return false;
  }
  id.high = (static_cast<std::uint64_t>(part[1]) << 32) | part[0];
  id.low = (static_cast<std::uint64_t>(part[3]) << 32) | part[2];
  return true;
}

// The same all or nothing: ids only for a file whose records they name
// one by one.
void ReadIdSection(std::string_view body, std::vector<Person>& contacts, SyncState& sync) {
  Reader section(body);
  std::uint32_t count = 0;
  if (!section.ReadUint(4, count) || count != contacts.size() || section.remaining() / 16 < count) return;
  std::vector<ContactId> ids(count);
  for (ContactId& id : ids) ReadId(section, id);
  std::uint32_t refusedCount = 0;
  if (!section.ReadUint(4, refusedCount) || section.remaining() / 24 < refusedCount) return;
  std::vector<RefusedUpload> refused(refusedCount);
  for (RefusedUpload& upload : refused) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ReadId(section, upload.contact);
    section.ReadUint(4, low);
    section.ReadUint(4, high);
    upload.fields = (static_cast<std::uint64_t>(high) << 32) | low;
  }
  for (std::size_t i = 0; i < ids.size(); ++i) contacts[i].SetId(ids[i]);
  sync.refused = std::move(refused);
}

// The sections after the records, each its magic, its size in 4 bytes and
// its bytes; reading stops at the first one it does not know.
void ReadSections(std::string_view bytes, Reader& reader, std::vector<Person>& contacts, SyncState& sync) {
  std::size_t at = reader.position();
  while (bytes.size() - at >= sizeof kSyncMagic + 4) {
    const std::string_view magic = bytes.substr(at, sizeof kSyncMagic);
    Reader head(bytes.substr(at + sizeof kSyncMagic));
    std::uint32_t size = 0;
    if (!head.ReadUint(4, size) || size > head.remaining()) return;
    const std::string_view body = bytes.substr(at + sizeof kSyncMagic + 4, size);
    if (magic == std::string_view(kSyncMagic, sizeof kSyncMagic)) {
      ReadSyncSection(body, contacts, sync);
    } else if (magic == std::string_view(kIdMagic, sizeof kIdMagic)) {
      ReadIdSection(body, contacts, sync);
    } else {
      return;
    }
    at += sizeof kSyncMagic + 4 + size;
  }
}

bool AppendSectionText(std::string_view text, std::string& out) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  char head[7];
  const char* end = PutLength(head, static_cast<std::uint32_t>(text.size()));
  out.append(head, static_cast<std::size_t>(end - head));
  out.append(text);
  return true;
}

void AppendUint32(std::uint32_t value, std::string& out) {
  char four[4];
  PutUint(four, value, 4);
  out.append(four, 4);
}

bool AppendCard(std::uint32_t number, const SyncedCard& card, std::string& out) {
  AppendUint32(number, out);
  return AppendSectionText(card.uid, out) && AppendSectionText(card.href, out) &&
         AppendSectionText(card.etag, out) && AppendSectionText(card.vcard, out);
}

bool AppendSyncSection(const std::vector<Person>& contacts, const SyncState& sync, std::string& bytes) {
  std::string section;
  std::uint32_t count = 0;
  for (const Person& person : contacts) count += person.card() != nullptr ? 1 : 0;
  if (count == 0 && sync.empty()) return true;
  if (sync.removed.size() > std::numeric_limits<std::uint32_t>::max() - count) return false;
  count += static_cast<std::uint32_t>(sync.removed.size());
  if (!AppendSectionText(sync.collection, section) || !AppendSectionText(sync.syncToken, section) ||
      !AppendSectionText(sync.ctag, section)) {
    return false;
  }
  AppendUint32(count, section);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    if (contacts[i].card() != nullptr && !AppendCard(static_cast<std::uint32_t>(i + 1), *contacts[i].card(), section)) {
      return false;
    }
  }
  for (const SyncedCard& card : sync.removed) {
    if (!AppendCard(0, card, section)) return false;
  }
  if (section.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  bytes.append(kSyncMagic, sizeof kSyncMagic);
  AppendUint32(static_cast<std::uint32_t>(section.size()), bytes);
  bytes += section;
  return true;
}

void AppendId(const ContactId& id, std::string& out) {
  AppendUint32(static_cast<std::uint32_t>(id.high), out);
  AppendUint32(static_cast<std::uint32_t>(id.high >> 32), out);
  AppendUint32(static_cast<std::uint32_t>(id.low), out);
  AppendUint32(static_cast<std::uint32_t>(id.low >> 32), out);
}

// Written when a contact has an id: a file made of bare records (a test's,
// a tool's) stays what it was.
bool AppendIdSection(const std::vector<Person>& contacts, const SyncState& sync, std::string& bytes) {
  const bool anyId = std::any_of(contacts.begin(), contacts.end(), [](const Person& p) { return !p.id().empty(); });
  if (!anyId && sync.refused.empty()) return true;
  const std::size_t size = 8 + 16 * contacts.size() + 24 * sync.refused.size();
  if (size > std::numeric_limits<std::uint32_t>::max()) return false;
  bytes.reserve(bytes.size() + sizeof kIdMagic + 4 + size);
  bytes.append(kIdMagic, sizeof kIdMagic);
  AppendUint32(static_cast<std::uint32_t>(size), bytes);
  AppendUint32(static_cast<std::uint32_t>(contacts.size()), bytes);
  for (const Person& person : contacts) AppendId(person.id(), bytes);
  AppendUint32(static_cast<std::uint32_t>(sync.refused.size()), bytes);
  for (const RefusedUpload& upload : sync.refused) {
    AppendId(upload.contact, bytes);
    AppendUint32(static_cast<std::uint32_t>(upload.fields), bytes);
    AppendUint32(static_cast<std::uint32_t>(upload.fields >> 32), bytes);
  }
  return true;
}

}  // namespace

ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts, SyncState& sync,
                                const zentalo::CodePage& codePage) {
  contacts.clear();
  sync = SyncState{};
  if (bytes.empty()) return ContactFileRead::kComplete;
  Reader reader(bytes);
  const ContactFileRead read = ReadRecords(bytes, reader, contacts, codePage);
  if (read == ContactFileRead::kComplete) ReadSections(bytes, reader, contacts, sync);
  return read;
}

ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts,
                                const zentalo::CodePage& codePage) {
  SyncState ignored;
  return ReadContactFile(bytes, contacts, ignored, codePage);
}

bool WriteContactFile(const std::vector<Person>& contacts, const SyncState& sync, std::string& bytes,
                      const zentalo::CodePage& codePage) {
  return WriteContactFile(contacts, bytes, codePage) && AppendSyncSection(contacts, sync, bytes) &&
         AppendIdSection(contacts, sync, bytes);
}

bool WriteContactFile(const std::vector<Person>& contacts, std::string& bytes, const zentalo::CodePage& codePage) {
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
  if (contacts.size() > kMax) return false;
  // Planned as if every string went as it is, which ASCII does; the few
  // others are converted where they come and make room for themselves.
  std::size_t total = CountSize(contacts.size());
  for (const Person& person : contacts) {
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      const std::size_t length = person[field].size();
      if (length > kMax) return false;
      total += LengthSize(length) + length;
    }
  }

  // Sized once and filled through a cursor: a save writes millions of
  // fields. The slack lets a short field go in one fixed-size move.
  constexpr std::size_t kShortCopy = 16;
  bytes.assign(total + kShortCopy, '\0');
  std::size_t at = 0;
  const auto count = static_cast<std::uint32_t>(contacts.size());
  if (count < 0xFFFF) {
    at = static_cast<std::size_t>(PutUint(&bytes[0], count, 2) - &bytes[0]);
  } else {
    PutUint(PutUint(&bytes[0], 0xFFFF, 2), count, 4);
    at = 6;
  }
  std::size_t plannedRest = total - at;  // what the strings still to come take as planned
  char* out = &bytes[at];
  std::string narrow;
  std::string piece;
  for (const Person& person : contacts) {
    const std::string_view all = person.AllText();
    if (zentalo::IsAscii(all)) {
      plannedRest -= all.size();
      const char* const allEnd = all.data() + all.size();
      for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
        const std::string_view text = person[field];
        plannedRest -= LengthSize(text.size());
        out = PutLength(out, static_cast<std::uint32_t>(text.size()));
        // Most fields are short: sixteen bytes in one move when the record
        // has them (the bytes past the field are overwritten next; the
        // buffer has the room), a call for the rest.
        if (text.size() <= kShortCopy && static_cast<std::size_t>(allEnd - text.data()) >= kShortCopy) {
          std::memcpy(out, text.data(), kShortCopy);
        } else if (!text.empty()) {
          std::memcpy(out, text.data(), text.size());
        }
        out += text.size();
      }
      continue;
    }
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      const std::string_view text = person[field];
      plannedRest -= LengthSize(text.size()) + text.size();
      std::string_view form = text;  // the 8-bit text, or the whole wide form
      bool wide = false;
      if (!zentalo::IsAscii(text)) {
        narrow.clear();
        if (codePage.AppendExact(text, narrow)) {
          form = narrow;
        } else {
          piece.clear();
          AppendWideString(text, piece);
          form = piece;
          wide = true;
        }
        // Room for this string's own form and, as planned, for the rest.
        at = static_cast<std::size_t>(out - &bytes[0]);
        const std::size_t size = wide ? form.size() : LengthSize(form.size()) + form.size();
        const std::size_t needed = at + size + plannedRest + kShortCopy;
        if (needed > bytes.size()) bytes.resize(std::max(needed, bytes.size() + bytes.size() / 8));
        out = &bytes[at];
      }
      if (!wide) out = PutLength(out, static_cast<std::uint32_t>(form.size()));
      if (!form.empty()) std::memcpy(out, form.data(), form.size());
      out += form.size();
    }
  }
  at = static_cast<std::size_t>(out - &bytes[0]);
  bytes.resize(at);
  return true;
}

}  // namespace zentalo::addressbook
