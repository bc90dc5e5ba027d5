#include "addressbook/sync/card_fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "addressbook/contacts/contact_edits.h"
#include "addressbook/contacts/vcard_fields.h"
#include "addressbook/contacts/vcard_lines.h"
#include "common/tel_uri.h"
#include "common/utf8.h"

namespace zentalo::addressbook::sync {

namespace {

using F = Person::Field;
using Fields = std::array<std::string, Person::kFieldCount>;
// Stands in for an index into Card::entries where no property fills a field.
constexpr int kNone = -1;

// Marks an FN that Zentalo made from the names of a contact without a
// display name (RFC 9554's DERIVED): read back, it leaves the display name
// empty as long as it still is what the names make.
constexpr std::string_view kDerived = "DERIVED";

// Changes ASCII letters only, so the bytes of UTF-8 sequences pass through. Map uses it to match
// group names whatever their case.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Calls take(piece) for each piece of `text` between `separator`s outside
// double quotes.
template <typename Take>
void ForEachPiece(std::string_view text, char separator, Take&& take) {
  // The quotes stay in the piece: TYPE=home;LABEL="a;b" gives two pieces, not three. Empty pieces
  // are passed on too.
  bool quoted = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      take(text.substr(from, i - from));
      from = i + 1;
    }
  }
  take(text.substr(from));
}

// The parameters without those named `keys` (a bare 2.1 QUOTED-PRINTABLE
// counts as ENCODING).
std::string WithoutParameters(std::string_view parameters, std::initializer_list<std::string_view> keys) {
  // For example, TYPE=HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8 without ENCODING and CHARSET
  // leaves TYPE=HOME.
  std::string kept;
  if (parameters.empty()) return kept;
  ForEachPiece(parameters, ';', [&](std::string_view parameter) {
    std::string_view key = parameter.substr(0, parameter.find('='));
    if (VCardNameIs(key, "QUOTED-PRINTABLE")) key = "ENCODING";
    for (std::string_view drop : keys) {
      // Leaves the lambda, so this one parameter is skipped and the walk goes on with the next.
      if (VCardNameIs(key, drop)) return;
    }
    if (!kept.empty()) kept += ';';
    kept += parameter;
  });
  return kept;
}

bool HasDerivedMark(std::string_view parameters) {
  bool derived = false;
  ForEachPiece(parameters, ';', [&](std::string_view parameter) {
    const std::size_t equals = parameter.find('=');
    // A bare DERIVED without "=" does not count as the mark. Of several DERIVED parameters the
    // last one decides.
    if (equals != std::string_view::npos && VCardNameIs(parameter.substr(0, equals), kDerived)) {
      std::string_view value = parameter.substr(equals + 1);
      if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
      derived = VCardNameIs(value, "TRUE");
    }
  });
  return derived;
}

// `parameters` with the TYPE that says a web page's side, HOME or WORK
// (2.1's bare HOME and WORK too), made `home`'s; the other types and
// parameters stay.
std::string WithPageType(std::string_view parameters, bool home) {
  const auto isSide = [](std::string_view type) { return VCardNameIs(type, "HOME") || VCardNameIs(type, "WORK"); };
  std::string kept;
  const auto keep = [&kept](std::string_view parameter) {
    if (!kept.empty()) kept += ';';
    kept += parameter;
  };
  if (!parameters.empty()) {
    ForEachPiece(parameters, ';', [&](std::string_view parameter) {
      const std::size_t equals = parameter.find('=');
      if (equals == std::string_view::npos || !VCardNameIs(parameter.substr(0, equals), "TYPE")) {
        if (!isSide(parameter)) keep(parameter);
        return;
      }
      std::string_view value = parameter.substr(equals + 1);
      const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
      if (quoted) value = value.substr(1, value.size() - 2);
      std::string types;
      ForEachPiece(value, ',', [&](std::string_view type) {
        if (type.empty() || isSide(type)) return;
        if (!types.empty()) types += ',';
        types += type;
      });
      if (types.empty()) return;
      keep(std::string(parameter.substr(0, equals + 1)) + (quoted ? "\"" : "") + types + (quoted ? "\"" : ""));
    });
  }
  keep(home ? "TYPE=HOME" : "TYPE=WORK");
  return kept;
}

// A value cut at every ";" no backslash escapes, each piece still escaped.
std::vector<std::string> EscapedPieces(std::string_view value) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  // The index runs up to the size itself, so that the end of the value closes the last piece. An
  // empty value thus gives one empty piece, and "Smith;John\;Jr;" gives three: "Smith", "John\;Jr"
  // and an empty one.
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i + 1 < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == ';') {
      pieces.emplace_back(value.substr(from, i - from));
      from = i + 1;
    }
  }
  return pieces;
}

// The name a contact without a display name gets as its FN: the names as
// the editor composes them, else the company.
std::string DerivedFullName(const Fields& fields) {
  // Used both to write a derived FN and to recognise one when reading. Both sides must get the
  // same text, or the FN would come back as a display name.
  std::string name = ComposeDisplayName(fields[F::FirstName], fields[F::MiddleName], fields[F::LastName]);
  if (!name.empty() && name.front() == ' ') name.erase(0, 1);
  return name.empty() ? fields[F::WorkCompany] : name;
}

// Several components shown in one field ("street\r\nsuite", "Sales, EMEA"):
// `tail` the components after the first that are not empty, in the order
// the field shows them. Joined the way the field shows them.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    // Empty parts leave no separator behind: "Main St 1", "" and "Box 5" joined by a line break
    // make two lines, not three.
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// One property of the card as the server sent it.
struct Entry {
  std::string_view raw;  // its physical lines, line ends included
  bool parsed = false;   // false for a line that is no property
  bool nested = false;   // inside a card inside the card
  std::string group, name, parameters;
  // Stays kOther for nested and base64 properties, which keeps Mapper from giving them a field.
  VCardKind kind = VCardKind::kOther;
  std::uint32_t types = 0;
  bool textValue = false;
  // Quoted-printable is already decoded here, so a rewritten property must not carry over its old
  // ENCODING and CHARSET.
  std::string value;  // UTF-8, still escaped
};

// The BEGIN and END lines are kept apart from the entries, so that Render can put added properties
// in front of END.
struct Card {
  bool hasBegin = false, hasEnd = false;
  std::string_view begin, end;
  // With neither version flag set the card is handled as 3.0.
  bool version21 = false, version40 = false, hasVersion = false;
  std::vector<Entry> entries;
};

bool IsVCardValue(std::string_view value) {
  // Blanks after the word are tolerated, blanks before it are not.
  const std::size_t last = value.find_last_not_of(" \t");
  return last != std::string_view::npos && VCardNameIs(value.substr(0, last + 1), "VCARD");
}

// The first card of `text`; without BEGIN:VCARD, all of it as a card's body.
Card ParseCard(std::string_view text) {
  Card card;
  VCardLineReader reader(text);
  std::string_view line;
  VCardLine parts;
  int depth = 0;
  std::size_t from = 0;
  std::vector<Entry> before;  // in case no BEGIN ever comes
  std::string decoded;
  while (reader.Next(line)) {
    // The stretch the reader moved over for this line, folds and line ends included. An untouched
    // property is written from it, not from the unfolded line.
    const std::string_view raw = text.substr(from, reader.offset() - from);
    from = reader.offset();
    const bool split = SplitVCardLine(line, parts);
    if (split && VCardNameIs(parts.name, "BEGIN") && IsVCardValue(parts.value)) {
      if (!card.hasBegin) {
        card.hasBegin = true;
        card.begin = raw;
        // Whatever stood before the first BEGIN is dropped; without a BEGIN those entries are the
        // card.
        card.entries.clear();
        continue;
      }
      // A further BEGIN opens an inner card. Its line is not skipped but stored as an entry, so
      // the inner card survives a rebuild.
      ++depth;
    } else if (split && VCardNameIs(parts.name, "END") && IsVCardValue(parts.value)) {
      // Only the END that matches the first BEGIN stops the reading; text after it is not looked
      // at.
      if (depth == 0 && card.hasBegin) {
        card.hasEnd = true;
        card.end = raw;
        break;
      }
      if (depth > 0) --depth;
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank lines go
    Entry entry;
    entry.raw = raw;
    entry.nested = depth > 0;
    // A line that cannot be split is stored all the same, so that Render can give it back.
    entry.parsed = split;
    if (split) {
      entry.group = parts.group;
      entry.name = parts.name;
      entry.parameters = parts.parameters;
      const VCardParameters parameters = ReadVCardParameters(parts.parameters);
      entry.types = parameters.types;
      entry.textValue = parameters.textValue;
      // A base64 value is never a field's.
      if (!entry.nested && !parameters.base64) entry.kind = VCardKindOf(parts.name);
      std::string_view value = parts.value;
      if (parameters.quotedPrintable) {
        DecodeQuotedPrintable(value, decoded);
        value = decoded;
      }
      // Invalid bytes are replaced in the decoded value alone; the raw lines keep them.
      if (IsValidUtf8(value)) {
        entry.value = value;
      } else {
        AppendValidUtf8(value, entry.value);
      }
      if (!entry.nested && VCardNameIs(parts.name, "VERSION")) {
        card.hasVersion = true;
        // Values are unescaped by Mapper after the whole card is read, so VERSION may stand
        // anywhere in it. If it occurs twice, the later one counts.
        card.version21 = parts.value.substr(0, 3) == "2.1";
        card.version40 = parts.value.substr(0, 3) == "4.0";
      }
    }
    card.entries.push_back(std::move(entry));
  }
  return card;
}

// Which property fills which field, as the import decides it, except that
// the first property for a field takes it even when empty (so that a field
// emptied here can stay empty in a card that holds a second value for it)
// and that nothing goes to the notes.
struct Assignment {
  Fields fields;
  std::array<int, Person::kFieldCount> source;
  // The fields each entry fills, none for most.
  std::vector<std::vector<F>> filled;
  int fn = kNone;
  // A company's card: its first web page is the business page.
  bool company = false;
};

class Mapper {
 public:
  explicit Mapper(const Card& card) : card_(card) {}

  Assignment Map() {
    Assignment a;
    a.source.fill(kNone);
    a.filled.resize(card_.entries.size());
    std::map<std::string, std::string> labels;
    bool showAs = false, anyName = false;
    std::string fullName, company;
    bool haveFullName = false, haveCompany = false;
    for (const Entry& e : card_.entries) {
      if (e.kind == VCardKind::kLabel && !e.group.empty()) {
        std::string label = CleanVCardLabel(Text(e));
        if (!label.empty() && label.size() <= kMaxVCardLabel) labels.emplace(LowerCase(e.group), std::move(label));
      } else if (e.kind == VCardKind::kShowAs) {
        showAs = showAs || VCardNameIs(Text(e), "COMPANY");
      } else if (e.kind == VCardKind::kN) {
        for (const std::string& part : Components(e)) anyName = anyName || !part.empty();
      } else if (e.kind == VCardKind::kFn && !haveFullName) {
        haveFullName = true;
        fullName = Text(e);
      } else if (e.kind == VCardKind::kOrg && !haveCompany) {
        haveCompany = true;
        company = Components(e)[0];
      }
    }
    const bool isCompany = IsCompanyVCard(showAs, anyName, fullName, company);
    a.company = isCompany;
    auto labelOf = [&labels](const Entry& e) -> std::string {
      if (e.group.empty()) return {};
      const auto found = labels.find(LowerCase(e.group));
      return found == labels.end() ? std::string() : found->second;
    };
    auto take = [&a](int index, F field, std::string value) {
      a.fields[field] = std::move(value);
      a.source[field] = index;
      a.filled[index].push_back(field);
    };
    auto free = [&a](F field) { return a.source[field] == kNone; };
    auto takeFirstFree = [&](int index, const VCardFieldChoice& choice, std::string value) {
      for (std::size_t i = 0; i < choice.count; ++i) {
        if (free(choice.fields[i])) return take(index, choice.fields[i], std::move(value));
      }
    };
    auto place = [&](int index) {
      const Entry& e = card_.entries[index];
      switch (e.kind) {
        case VCardKind::kN: {
          if (!free(F::LastName)) break;
          std::vector<std::string> parts = Components(e);
          parts.resize(kNameParts);
          take(index, F::LastName, parts[kFamilyName]);
          take(index, F::FirstName, parts[kGivenName]);
          take(index, F::MiddleName, parts[kAdditionalNames]);
          break;
        }
        case VCardKind::kFn:
          if (free(F::DisplayName)) {
            take(index, F::DisplayName, Text(e));
            a.fn = index;
          }
          break;
        case VCardKind::kOrg: {
          if (!free(F::WorkCompany)) break;
          std::vector<std::string> parts = Components(e);
          take(index, F::WorkCompany, parts[0]);
          take(index, F::WorkDept, Joined({parts.begin() + 1, parts.end()}, ", "));
          break;
        }
        case VCardKind::kAdr: {
          const auto sideFree = [&](const VCardAddressFields& side) { return free(side.street); };
          const VCardAddressFields* side =
              AddressSideFor(e.types, sideFree(kVCardHomeAddress), sideFree(kVCardWorkAddress));
          if (side == nullptr) break;
          std::vector<std::string> parts = Components(e);
          parts.resize(kAddressParts);
          take(index, side->street,
               Joined({parts[kStreetAddress], parts[kExtendedAddress], parts[kPostOfficeBox]}, "\r\n"));
          take(index, side->city, parts[kLocality]);
          take(index, side->state, parts[kRegion]);
          take(index, side->zip, parts[kPostalCode]);
          take(index, side->country, parts[kCountryName]);
          break;
        }
        case VCardKind::kTel: {
          std::size_t replaced = 0;
          takeFirstFree(index, PhoneFieldsFor(e.types, labelOf(e)), VCardPhoneNumber(Text(e), e.textValue, replaced));
          break;
        }
        case VCardKind::kUrl:
          takeFirstFree(index, WebPageFieldsFor(e.types, labelOf(e), isCompany), Text(e));
          break;
        case VCardKind::kNickname:
        case VCardKind::kTitle:
        case VCardKind::kEmail:
        case VCardKind::kNote:
        case VCardKind::kOffice: {
          const F field = SingleField(e.kind);
          if (free(field)) take(index, field, Text(e));
          break;
        }
        case VCardKind::kLabel:
        case VCardKind::kShowAs:
        case VCardKind::kOther:
          break;
      }
    };
    // Preferred numbers first, as the import places them.
    const int count = static_cast<int>(card_.entries.size());
    for (int i = 0; i < count; ++i) {
      if (card_.entries[i].kind == VCardKind::kTel && (card_.entries[i].types & VCardParameters::kPref) != 0) place(i);
    }
    for (int i = 0; i < count; ++i) {
      if (card_.entries[i].kind != VCardKind::kTel || (card_.entries[i].types & VCardParameters::kPref) == 0) place(i);
    }
    if (a.fn != kNone && HasDerivedMark(card_.entries[a.fn].parameters) &&
        a.fields[F::DisplayName] == DerivedFullName(a.fields)) {
      a.fields[F::DisplayName].clear();
    }
    return a;
  }

  // The default stands for kOffice, the remaining kind that Map passes in.
  static F SingleField(VCardKind kind) {
    switch (kind) {
      case VCardKind::kNickname:
        return F::Nickname;
      case VCardKind::kTitle:
        return F::WorkJobTitle;
      case VCardKind::kEmail:
        return F::Email;
      case VCardKind::kNote:
        return F::Notes;
      default:
        return F::WorkOffice;
    }
  }

 private:
  std::string Text(const Entry& e) const { return UnescapeVCardText(e.value, card_.version21); }
  std::vector<std::string> Components(const Entry& e) const {
    std::vector<std::string> parts;
    SplitVCardComponents(e.value, card_.version21, parts);
    return parts;
  }

  const Card& card_;
};

Person PersonOf(const Fields& fields) {
  std::array<std::string_view, Person::kFieldCount> views;
  // The array follows the order of Person::Field, so an index means the same field on both sides.
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) views[i] = fields[i];
  Person person;
  person.Assign(views);
  return person;
}

// Writing: values escaped as the card's version reads them. Version 2.1
// escapes only ";" and ","; a line break there needs quoted-printable.
class Writer {
 public:
  explicit Writer(bool version21) : version21_(version21) {}

  // `separators` is true for text, where ";" and "," would otherwise split the value, and false
  // for URIs.
  std::string Escaped(std::string_view text, bool separators) const {
    std::string out;
    if (!version21_) {
      AppendEscapedVCardText(text, separators, out);
      return out;
    }
    // "Sales; EMEA" becomes "Sales\; EMEA". Backslashes and line breaks pass through here; Line
    // takes care of the breaks.
    for (char c : text) {
      if (separators && (c == ';' || c == ',')) out += '\\';
      out += c;
    }
    return out;
  }

  // "head:value" folded, CR LF; `head` is "group.NAME;parameters".
  void Line(std::string head, std::string_view value, std::string& out) const {
    if (!version21_ || value.find_first_of("\r\n") == std::string_view::npos) {
      head += ':';
      head += value;
      AppendFoldedVCardLine(head, out);
      return;
    }
    // Adds its own ENCODING and CHARSET, which is why Plan strips the old ones from the parameters
    // first.
    head += ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:";
    static const char kHex[] = "0123456789ABCDEF";
    std::string line = head;
    std::size_t lineStart = 0;
    for (char c : value) {
      const unsigned char b = static_cast<unsigned char>(c);
      // A byte is written as one whole piece, so a soft line break cannot cut an escape in two. CR
      // LF becomes "=0D=0A" and "=" becomes "=3D"; the bytes of non-ASCII characters are escaped
      // too.
      std::string piece(1, c);
      if (b < 0x20 || b >= 0x7F || c == '=') piece = {'=', kHex[b >> 4], kHex[b & 15]};
      // A soft line break ("=" and CR LF) before the line passes the fold.
      if (line.size() - lineStart + piece.size() > kVCardFoldAt - 1) {
        line += "=\r\n";
        lineStart = line.size();
      }
      line += piece;
    }
    out += line;
    out += "\r\n";
  }

 private:
  bool version21_;
};

// Group "item1", name "TEL" and parameters "TYPE=cell" give "item1.TEL;TYPE=cell". Empty
// parameters leave no ";" behind.
std::string Head(const Entry& e, std::string_view parameters) {
  std::string head;
  if (!e.group.empty()) head = e.group + ".";
  head += e.name;
  if (!parameters.empty()) head.append(";").append(parameters);
  return head;
}

// Line ends made CR LF, the last line's too.
void AppendKept(std::string_view raw, std::string& out) {
  // A CR LF pair, a lone CR and a lone LF each become one CR LF.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' || raw[i] == '\n') {
      if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += raw[i];
    }
  }
  // The last line of a text may lack its line end, and the next property would then run on in the
  // same line.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
}

// The new value of one field: the shown text split back into the component
// it edits and the ones after it it shows too (`tail`, as the field joins
// them). The tail stays when the text still ends with it.
struct SplitBack {
  std::string head;
  bool keepTail = true;
};
// With the tail "EMEA" and the separator ", ", the text "Marketing, EMEA" gives the head
// "Marketing" and keeps the tail, "EMEA" alone gives an empty head and keeps it, and "Marketing"
// gives up the tail.
SplitBack SplitShown(std::string_view shown, const std::vector<std::string>& tail, std::string_view separator) {
  const std::string joined = Joined(tail, separator);
  // With nothing in the tail the whole text is the head, and there is nothing to drop.
  if (joined.empty()) return {std::string(shown), true};
  if (shown == joined) return {std::string(), true};
  const std::string ending = std::string(separator) + joined;
  if (shown.size() > ending.size() && shown.substr(shown.size() - ending.size()) == ending) {
    return {std::string(shown.substr(0, shown.size() - ending.size())), true};
  }
  return {std::string(shown), false};
}

class CardBuilder {
 public:
  // The card's own VERSION takes precedence; the argument counts where the card has none.
  CardBuilder(const Card& card, const Person& person, std::string_view uid, CardVersion version)
      : card_(card),
        person_(person),
        uid_(uid),
        version21_(card.hasVersion ? card.version21 : false),
        version40_(card.hasVersion ? card.version40 : version == CardVersion::k40),
        writer_(version21_),
        mapped_(Mapper(card).Map()) {
    for (std::size_t i = 0; i < Person::kFieldCount; ++i) wanted_[i] = person[i];
  }

  std::string Build() {
    Plan();
    std::string out = Render();
    // The side a web page reads back on depends on the other fields (a
    // company's card gives its first page to the business page): a page
    // on the wrong side has the pages placed as both readings agree.
    {
      const Card rendered = ParseCard(out);
      const Assignment back = Mapper(rendered).Map();
      if (back.fields[F::WorkWebPage] != wanted_[F::WorkWebPage] ||
          back.fields[F::HomeWebPage] != wanted_[F::HomeWebPage]) {
        placePages_ = true;
        company_ = back.company;
        Plan();
        out = Render();
      }
    }
    // A property removed for an emptied field can leave the field to a
    // later value of the same kind (a second EMAIL): such a property stays,
    // empty, and keeps the field empty.
    for (;;) {
      const Person back = FieldsOfCard(out);
      bool kept = false;
      for (std::size_t f = 0; f < Person::kFieldCount; ++f) {
        const int source = mapped_.source[f];
        if (back[f] == person_[f] || source == kNone || !removed_[source]) continue;
        removed_[source] = false;
        kept = true;
      }
      if (!kept) return out;
      out = Render();
    }
  }

 private:
  bool Changed(const std::vector<F>& fields) const {
    for (F f : fields) {
      if (mapped_.fields[f] != wanted_[f]) return true;
    }
    return false;
  }
  bool AllEmpty(std::initializer_list<F> fields) const {
    for (F f : fields) {
      if (!wanted_[f].empty()) return false;
    }
    return true;
  }
  // For values where separators need escaping; Uri below leaves them to stand for themselves.
  std::string Text(std::string_view text) const { return writer_.Escaped(text, true); }
  std::string Uri(std::string_view text) const { return writer_.Escaped(text, false); }

  // What the FN is to hold and whether it is derived.
  std::string FullName(bool& derived) const {
    derived = false;
    if (!wanted_[F::DisplayName].empty()) return wanted_[F::DisplayName];
    std::string name = DerivedFullName(wanted_);
    derived = !name.empty();
    return name;
  }
  std::string FullNameParameters(std::string_view parameters, bool derived) const {
    // An old mark is taken off first, so that an FN which now holds a real display name does not
    // keep it.
    std::string kept = WithoutParameters(parameters, {kDerived});
    if (derived) kept += std::string(kept.empty() ? "" : ";") + std::string(kDerived) + "=TRUE";
    return kept;
  }

  void Plan() {
    const std::size_t count = card_.entries.size();
    rewritten_.assign(count, std::string());
    rewrite_.assign(count, false);
    removed_.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& e = card_.entries[i];
      const std::vector<F>& fields = mapped_.filled[i];
      if (e.kind == VCardKind::kFn && static_cast<int>(i) == mapped_.fn) {
        bool derived = false;
        const std::string name = FullName(derived);
        if (mapped_.fields[F::DisplayName] == wanted_[F::DisplayName] &&
            UnescapeVCardText(e.value, version21_) == name) {
          continue;
        }
        rewrite_[i] = true;
        writer_.Line(Head(e, FullNameParameters(WithoutParameters(e.parameters, {"ENCODING", "CHARSET"}), derived)),
                     Text(name), rewritten_[i]);
        continue;
      }
      if (placePages_ && e.kind == VCardKind::kUrl && !fields.empty()) {
        PlacePage(i);
        continue;
      }
      if (fields.empty() || !Changed(fields)) continue;
      rewrite_[i] = true;
      std::string parameters = WithoutParameters(e.parameters, {"ENCODING", "CHARSET"});
      std::string value;
      bool empty = true;
      for (F f : fields) empty = empty && wanted_[f].empty();
      switch (e.kind) {
        case VCardKind::kN: {
          std::vector<std::string> pieces = EscapedPieces(e.value);
          pieces.resize(std::max<std::size_t>(pieces.size(), kNameParts));
          SetPiece(pieces, kFamilyName, F::LastName);
          SetPiece(pieces, kGivenName, F::FirstName);
          SetPiece(pieces, kAdditionalNames, F::MiddleName);
          value = JoinPieces(pieces);
          empty = false;  // N stays, as 3.0 requires it
          break;
        }
        case VCardKind::kOrg: {
          std::vector<std::string> pieces = EscapedPieces(e.value);
          SetPiece(pieces, 0, F::WorkCompany);
          if (mapped_.fields[F::WorkDept] != wanted_[F::WorkDept]) {
            std::vector<std::string> parts;
            SplitVCardComponents(e.value, version21_, parts);
            const SplitBack dept =
                SplitShown(wanted_[F::WorkDept], {parts.begin() + std::min<std::size_t>(2, parts.size()), parts.end()}, ", ");
            pieces.resize(std::max<std::size_t>(pieces.size(), 2));
            pieces[1] = Text(dept.head);
            if (!dept.keepTail) pieces.resize(2);
            if (pieces.size() == 2 && pieces[1].empty()) pieces.resize(1);
          }
          value = JoinPieces(pieces);
          break;
        }
        case VCardKind::kAdr: {
          parameters = WithoutParameters(parameters, {"LABEL"});  // the formatted address would be stale
          const VCardAddressFields& side = fields[0] == F::HomeStreet ? kVCardHomeAddress : kVCardWorkAddress;
          std::vector<std::string> pieces = EscapedPieces(e.value);
          pieces.resize(std::max<std::size_t>(pieces.size(), kAddressParts));
          if (mapped_.fields[side.street] != wanted_[side.street]) {
            std::vector<std::string> parts;
            SplitVCardComponents(e.value, version21_, parts);
            parts.resize(kAddressParts);
            const SplitBack street =
                SplitShown(wanted_[side.street], {parts[kExtendedAddress], parts[kPostOfficeBox]}, "\r\n");
            pieces[kStreetAddress] = Text(street.head);
            if (!street.keepTail) pieces[kExtendedAddress] = pieces[kPostOfficeBox] = std::string();
          }
          SetPiece(pieces, kLocality, side.city);
          SetPiece(pieces, kRegion, side.state);
          SetPiece(pieces, kPostalCode, side.zip);
          SetPiece(pieces, kCountryName, side.country);
          value = JoinPieces(pieces);
          break;
        }
        case VCardKind::kTel:
          parameters = WithoutParameters(parameters, {"VALUE"});
          if (HasTelScheme(wanted_[fields[0]])) parameters += kVCardTextValue.substr(parameters.empty() ? 1 : 0);
          value = Uri(wanted_[fields[0]]);
          break;
        case VCardKind::kUrl:
          value = Uri(wanted_[fields[0]]);
          break;
        default:
          value = Text(wanted_[fields[0]]);
          break;
      }
      removed_[i] = empty;
      writer_.Line(Head(e, parameters), value, rewritten_[i]);
    }
    PlanAdded();
  }

  // The web pages' properties of the card, in its order: the business
  // page goes in the first, the personal page in the second.
  std::vector<int> PageSlots() const {
    std::vector<int> slots;
    for (F page : {F::WorkWebPage, F::HomeWebPage}) {
      if (HasSource(page)) slots.push_back(mapped_.source[page]);
    }
    std::sort(slots.begin(), slots.end());
    return slots;
  }
  // A company's card needs its business page, empty, ahead of a personal page.
  bool KeepsEmptyWorkPage() const {
    return company_ && wanted_[F::WorkWebPage].empty() && !wanted_[F::HomeWebPage].empty();
  }
  void PlacePage(std::size_t i) {
    const Entry& e = card_.entries[i];
    const bool home = static_cast<int>(i) != PageSlots().front();
    const std::string& value = wanted_[home ? F::HomeWebPage : F::WorkWebPage];
    rewrite_[i] = true;
    removed_[i] = value.empty() && (home || !KeepsEmptyWorkPage());
    writer_.Line(Head(e, WithPageType(WithoutParameters(e.parameters, {"ENCODING", "CHARSET"}), home)), Uri(value),
                 rewritten_[i]);
  }
  void AddPages() {
    if (!placePages_) {
      // The business page first: a company's card gives any page to it first.
      AddUri(kVCardWorkPageHead, F::WorkWebPage);
      AddUri(kVCardHomePageHead, F::HomeWebPage);
      return;
    }
    const std::size_t slots = PageSlots().size();
    if (slots == 0 && (!wanted_[F::WorkWebPage].empty() || KeepsEmptyWorkPage())) {
      writer_.Line(std::string(kVCardWorkPageHead), Uri(wanted_[F::WorkWebPage]), added_);
    }
    if (slots <= 1 && !wanted_[F::HomeWebPage].empty()) {
      writer_.Line(std::string(kVCardHomePageHead), Uri(wanted_[F::HomeWebPage]), added_);
    }
  }

  void SetPiece(std::vector<std::string>& pieces, std::size_t index, F field) const {
    // An unchanged field leaves its piece alone, with the escapes the server used.
    if (mapped_.fields[field] == wanted_[field]) return;
    if (pieces.size() <= index) pieces.resize(index + 1);
    pieces[index] = Text(wanted_[field]);
  }
  static std::string JoinPieces(const std::vector<std::string>& pieces) {
    std::string value;
    // The pieces are already escaped, so the ";" between them must be the bare separator.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) value += ';';
      value += pieces[i];
    }
    return value;
  }
  bool HasSource(F field) const { return mapped_.source[field] != kNone; }

  // Properties for the fields no property of the card fills, in the
  // export's order.
  void PlanAdded() {
    added_.clear();
    const bool hasUid = [this] {
      for (const Entry& e : card_.entries) {
        if (e.parsed && !e.nested && VCardNameIs(e.name, "UID")) return true;
      }
      return false;
    }();
    if (!hasUid && !uid_.empty()) writer_.Line("UID", Uri(uid_), added_);
    if (mapped_.fn == kNone) {
      bool derived = false;
      const std::string name = FullName(derived);
      writer_.Line(derived ? "FN;" + std::string(kDerived) + "=TRUE" : "FN", Text(name), added_);
    }
    // N: always in a new card and in 3.0, which requires it.
    if (!HasSource(F::LastName) &&
        (!card_.hasBegin || !version40_ || !AllEmpty({F::LastName, F::FirstName, F::MiddleName}))) {
      writer_.Line("N", Text(wanted_[F::LastName]) + ";" + Text(wanted_[F::FirstName]) + ";" +
                            Text(wanted_[F::MiddleName]) + ";;", added_);
    }
    AddText("NICKNAME", F::Nickname);
    if (!HasSource(F::WorkCompany) && !AllEmpty({F::WorkCompany, F::WorkDept})) {
      std::string org = Text(wanted_[F::WorkCompany]);
      if (!wanted_[F::WorkDept].empty()) org += ";" + Text(wanted_[F::WorkDept]);
      writer_.Line("ORG", org, added_);
    }
    AddText("TITLE", F::WorkJobTitle);
    AddText(version40_ ? "EMAIL" : "EMAIL;TYPE=INTERNET", F::Email);
    for (const VCardFieldLine& phone : kVCardPhoneLines) {
      if (HasSource(phone.field) || wanted_[phone.field].empty()) continue;
      const std::string_view number = wanted_[phone.field];
      writer_.Line(std::string(phone.head) + std::string(HasTelScheme(number) ? kVCardTextValue : ""), Uri(number),
                   added_);
    }
    AddAddress(kVCardHomeAddressHead, kVCardHomeAddress);
    AddAddress(kVCardWorkAddressHead, kVCardWorkAddress);
    AddPages();
    AddText("NOTE", F::Notes);
    AddText(kVCardOfficeName, F::WorkOffice);
  }
  void AddText(std::string_view head, F field) {
    if (!HasSource(field) && !wanted_[field].empty()) writer_.Line(std::string(head), Text(wanted_[field]), added_);
  }
  void AddUri(std::string_view head, F field) {
    if (!HasSource(field) && !wanted_[field].empty()) writer_.Line(std::string(head), Uri(wanted_[field]), added_);
  }
  void AddAddress(std::string_view head, const VCardAddressFields& side) {
    if (HasSource(side.street) || AllEmpty({side.street, side.city, side.state, side.zip, side.country})) return;
    writer_.Line(std::string(head),
                 ";;" + Text(wanted_[side.street]) + ";" + Text(wanted_[side.city]) + ";" + Text(wanted_[side.state]) +
                     ";" + Text(wanted_[side.zip]) + ";" + Text(wanted_[side.country]),
                 added_);
  }

  // Changes no state, so Build can call it again after correcting removed_.
  std::string Render() const {
    std::string out;
    if (card_.hasBegin) {
      AppendKept(card_.begin, out);
    } else {
      out += "BEGIN:VCARD\r\n";
    }
    if (!card_.hasVersion) out += version40_ ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    for (std::size_t i = 0; i < card_.entries.size(); ++i) {
      // Tested before rewrite_, since a removed entry has both flags set.
      if (removed_[i]) continue;
      if (rewrite_[i]) {
        out += rewritten_[i];
      } else {
        AppendKept(card_.entries[i].raw, out);
      }
    }
    // Added properties come after the existing ones, so they do not take a field from a property
    // the card already had in the same pass of Map.
    out += added_;
    if (card_.hasEnd) {
      AppendKept(card_.end, out);
    } else {
      out += "END:VCARD\r\n";
    }
    return out;
  }

  const Card& card_;
  const Person& person_;
  std::string_view uid_;
  bool version21_;
  bool version40_;
  Writer writer_;
  Assignment mapped_;
  Fields wanted_;
  std::vector<std::string> rewritten_;
  std::vector<bool> rewrite_;
  std::vector<bool> removed_;
  std::string added_;
  // The web pages placed as both readings agree (Build).
  bool placePages_ = false;
  bool company_ = false;
};

}  // namespace

std::string CardWithFields(std::string_view vcard, const Person& person, std::string_view uid,
                           CardVersion version) {
  // The card views the text of `vcard`, which stays alive for the whole call.
  const Card card = ParseCard(vcard);
  // A card whose fields are the contact's goes back as it came.
  if (card.hasBegin && PersonOf(Mapper(card).Map().fields) == person) return std::string(vcard);
  return CardBuilder(card, person, uid, version).Build();
}

Person FieldsOfCard(std::string_view vcard) {
  const Card card = ParseCard(vcard);
  return PersonOf(Mapper(card).Map().fields);
}

std::string UidOfCard(std::string_view vcard) {
  const Card card = ParseCard(vcard);
  for (const Entry& e : card.entries) {
    if (e.parsed && !e.nested && VCardNameIs(e.name, "UID")) {
      std::string uid = UnescapeVCardText(e.value, card.version21);
      // Only line breaks are trimmed from the ends; blanks remain part of the UID. One made of
      // nothing but line breaks counts as none.
      const std::size_t first = uid.find_first_not_of("\r\n");
      if (first == std::string::npos) return {};
      return uid.substr(first, uid.find_last_not_of("\r\n") + 1 - first);
    }
  }
  return {};
}

bool AppendSyncedCard(const Person& contact, std::string& out) {
  const SyncedCardPtr& card = contact.card();
  // A contact without a stored card leaves `out` unchanged, and the false tells the caller that
  // nothing was written.
  if (card == nullptr || card->vcard.empty()) return false;
  // The version passed matters only if the stored card has no VERSION line.
  out += CardWithFields(card->vcard, contact, card->uid, CardVersion::k30);
  return true;
}

}  // namespace zentalo::addressbook::sync
