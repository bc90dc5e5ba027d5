/*
 * Makes one contact out of the lines of one vCard. Begin empties the card, Add turns each line of
 * a known kind into UTF-8 and queues it, and Finish places the queue into fields_ and hands them
 * to the Person. Placing waits for Finish because it depends on facts from the whole card: its
 * version, first full name, group labels and whether it is a company's. A value whose fields are
 * taken goes to leftovers_, which ends up below the notes. One object serves card after card, and
 * only the count of replaced characters carries over.
 */
#include "addressbook/contacts/vcard_card.h"

#include <string_view>
#include <utility>

#include "addressbook/contacts/leftover_values.h"
#include "addressbook/contacts/vcard_fields.h"
#include "common/charset_names.h"
#include "common/utf8.h"

namespace zentalo::addressbook {

namespace {

using F = Person::Field;
using P = VCardParameters;

// The cast matters where char is signed: there a byte such as 0xC3 is negative and would never
// compare as 0x80 or more.
bool HasHighByte(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

// Resetting the version here means a card without a VERSION line is not unescaped by the 2.1 rules
// of the card before it.
void VCardCard::Begin() {
  version21_ = false;
  properties_.clear();
}

// The value is queued still escaped and version21_ is read only in Finish, so a VERSION line works
// wherever it stands in the card.
void VCardCard::Add(const VCardLine& line) {
  if (VCardNameIs(line.name, "VERSION")) {
    version21_ = line.value.substr(0, 3) == "2.1";
    return;
  }
  const VCardKind kind = VCardKindOf(line.name);
  if (kind == VCardKind::kOther) return;
  const VCardParameters parameters = ReadVCardParameters(line.parameters);
  if (parameters.base64) return;

  std::string_view value = line.value;
  if (parameters.quotedPrintable) {
    // From here value is a view into decoded_, so decoded_ must not change until text below has
    // its own copy.
    DecodeQuotedPrintable(value, decoded_);
    value = decoded_;
  }
  // A value of ASCII alone is copied as it is, without looking for a code page.
  std::string text = HasHighByte(value) ? Utf8(value, CodePageOf(value, parameters)) : std::string(value);
  properties_.push_back(
      Property{kind, parameters.types, std::string(line.group), std::move(text), parameters.textValue});
}

unsigned VCardCard::CodePageOf(std::string_view value, const VCardParameters& parameters) const {
  // A file that is UTF-8 says so for all of its text; quoted-printable
  // bytes are the value's own.
  if (textIsUtf8_ && !parameters.quotedPrintable) return zentalo::kCodePageUtf8;
  // A charset that is known by name wins over a guess from the bytes; 0 means none was recognized.
  const unsigned named = zentalo::CodePageForCharset(parameters.charset);
  if (named != 0) return named;
  if (zentalo::IsValidUtf8(value)) return zentalo::kCodePageUtf8;
  // In a UTF-8 file only a quoted-printable value gets this far, as the first test returned for
  // all others.
  return textIsUtf8_ ? zentalo::kCodePageUtf8 : kSystemCodePage;
}

// The system code page and a charset that charsets_ fails on share the last branch. The clear
// there drops whatever a failed attempt had already appended, so no text comes out twice.
std::string VCardCard::Utf8(std::string_view text, unsigned codePage) {
  std::string utf8;
  std::size_t replaced = 0;
  if (codePage == zentalo::kCodePageUtf8) {
    // Without U+FEFF, as the whole file's text is read.
    replaced = zentalo::AppendValidUtf8(text, utf8, true);
  } else if (codePage == kSystemCodePage || !charsets_.AppendUtf8(codePage, text, utf8, replaced)) {
    // A charset the system cannot read: as the file's own text.
    utf8.clear();
    replaced = textIsUtf8_ ? zentalo::AppendValidUtf8(text, utf8) : codePage_.AppendUtf8(text, utf8);
  }
  replaced_ += replaced;
  return utf8;
}

std::string VCardCard::Text(const Property& property) const {
  return UnescapeVCardText(property.value, version21_);
}

void VCardCard::Components(const Property& property) {
  SplitVCardComponents(property.value, version21_, components_);
}

// Needs fullName_, so Finish calls it only after its first pass. One filled component in any N
// counts as a name, and the company is the first component of the first ORG where that is not
// empty.
bool VCardCard::IsCompanyCard() const {
  bool names = false;
  std::string company;
  std::vector<std::string> parts;
  for (const Property& property : properties_) {
    if (property.kind == Kind::kShowAs && VCardNameIs(Text(property), "COMPANY")) return true;
    if (property.kind == Kind::kN) {
      SplitVCardComponents(property.value, version21_, parts);
      for (const std::string& part : parts) names = names || !part.empty();
    }
    if (property.kind == Kind::kOrg && company.empty()) {
      SplitVCardComponents(property.value, version21_, parts);
      company = std::move(parts[0]);
    }
  }
  // The first argument is false because a COMPANY mark has already returned above.
  return IsCompanyVCard(false, names, fullName_, company);
}

// Group names are compared in lower case on both sides: Finish stores the labels under LowerCase
// keys, so "Item1" finds the label of "item1".
std::string VCardCard::LabelOf(const Property& property, const char* fallback) const {
  if (!property.group.empty()) {
    const auto found = labels_.find(LowerCase(property.group));
    if (found != labels_.end()) return found->second;
  }
  return fallback;
}

// Fills the first empty target, in the order given. False means that all were taken and the caller
// must keep the value as a leftover; an empty value counts as placed, so it leaves no leftover
// behind.
bool VCardCard::Place(std::initializer_list<Person::Field> targets, std::string value) {
  if (value.empty()) return true;
  for (Person::Field field : targets) {
    if (fields_[field].empty()) {
      fields_[field] = std::move(value);
      return true;
    }
  }
  return false;
}

void VCardCard::Leftover(const std::string& label, const std::string& value) {
  AppendLeftoverValue(leftovers_, label, value);
}

void VCardCard::PlaceName(const Property& property) {
  Components(property);
  // Last, first, middle, prefix, suffix. A short N is padded with empty components, so the fixed
  // indexes below hold.
  components_.resize(5);
  bool any = false;
  for (const std::string& component : components_) any = any || !component.empty();
  // An empty N does not set nameTaken_, so a later one can still fill the name fields.
  if (!any) return;
  if (nameTaken_) {
    // A second name: as it reads, prefix first and suffix last.
    std::string name;
    // "Doe;Jane;Q;Dr.;Jr." gives "Dr. Jane Q Doe Jr.".
    for (std::size_t part : {3, 1, 2, 0, 4}) {
      if (components_[part].empty()) continue;
      if (!name.empty()) name += ' ';
      name += components_[part];
    }
    Leftover("Name", name);
    return;
  }
  nameTaken_ = true;
  fields_[F::LastName] = components_[0];
  fields_[F::FirstName] = components_[1];
  fields_[F::MiddleName] = components_[2];
  // The contact has no field for a prefix or suffix, so one is kept as a leftover unless the full
  // name already shows it. An empty component is found in any string and so adds nothing.
  if (fullName_.find(components_[3]) == std::string::npos) Leftover("Name prefix", components_[3]);
  if (fullName_.find(components_[4]) == std::string::npos) Leftover("Name suffix", components_[4]);
}

void VCardCard::PlacePhone(const Property& property) {
  // This can raise replaced_ too, so the count is complete only after Finish.
  std::string number = VCardPhoneNumber(UnescapeVCardText(property.value, version21_), property.textValue, replaced_);
  const std::string label = LabelOf(property, "");
  const VCardFieldChoice choice = PhoneFieldsFor(property.types, label);
  bool placed = false;
  // The loop stops at the first free field, so number is not read again once it has been moved. If
  // none is free it is still whole for the leftover.
  for (std::size_t i = 0; i < choice.count && !placed; ++i) {
    // An empty number takes no field.
    placed = number.empty() || fields_[choice.fields[i]].empty();
    if (placed && !number.empty()) fields_[choice.fields[i]] = std::move(number);
  }
  if (!placed) Leftover(label.empty() ? choice.kind : label, number);
}

void VCardCard::PlaceAddress(const Property& property) {
  Components(property);
  components_.resize(7);
  // PO box; extended address; street; city; region; postal code; country
  std::string street;
  // The street comes first, each part on its own line: ";Suite 5;1 Main St" gives "1 Main St",
  // then "Suite 5".
  for (std::size_t part : {2, 1, 0}) {
    if (components_[part].empty()) continue;
    if (!street.empty()) street += "\r\n";
    street += components_[part];
  }
  const bool home = (property.types & P::kHome) != 0;
  const bool work = (property.types & P::kWork) != 0;
  // A side is free only when all five of its fields are empty, so parts of two addresses never
  // mix.
  auto isFree = [this](const VCardAddressFields& side) {
    return fields_[side.street].empty() && fields_[side.city].empty() && fields_[side.zip].empty() &&
           fields_[side.state].empty() && fields_[side.country].empty();
  };
  bool any = !street.empty();
  for (std::size_t part = 3; part < 7; ++part) any = any || !components_[part].empty();
  // An ADR with no content returns before a side is chosen, and so leaves no empty leftover.
  if (!any) return;
  const VCardAddressFields* side =
      AddressSideFor(property.types, isFree(kVCardHomeAddress), isFree(kVCardWorkAddress));
  if (side == nullptr) {
    std::string oneLine = street;
    for (std::size_t part = 3; part < 7; ++part) {
      if (components_[part].empty()) continue;
      if (!oneLine.empty()) oneLine += ", ";
      oneLine += components_[part];
    }
    Leftover(LabelOf(property, work && !home ? "Work address" : home && !work ? "Home address" : "Address"),
             oneLine);
    return;
  }
  // The side was wholly free, so plain assignment overwrites nothing.
  fields_[side->street] = std::move(street);
  fields_[side->city] = components_[3];
  fields_[side->state] = components_[4];
  fields_[side->zip] = components_[5];
  fields_[side->country] = components_[6];
}

void VCardCard::PlaceOne(const Property& property) {
  switch (property.kind) {
    case Kind::kN:
      PlaceName(property);
      break;
    case Kind::kFn:
      // Place takes its own copy of the text, so the leftover has to ask for it again.
      if (!Place({F::DisplayName}, Text(property))) Leftover("Display name", Text(property));
      break;
    case Kind::kNickname:
      if (!Place({F::Nickname}, Text(property))) Leftover("Nickname", Text(property));
      break;
    case Kind::kTitle:
      if (!Place({F::WorkJobTitle}, Text(property))) Leftover("Title", Text(property));
      break;
    case Kind::kOrg: {
      Components(property);
      std::string units;
      for (std::size_t i = 1; i < components_.size(); ++i) {
        if (components_[i].empty()) continue;
        if (!units.empty()) units += ", ";
        units += components_[i];
      }
      // Company and department are taken together or not at all, so the department of a second ORG
      // never lands beside the first one's company. "Acme;Sales;East" gives the company "Acme" and
      // the department "Sales, East".
      if (fields_[F::WorkCompany].empty() && fields_[F::WorkDept].empty()) {
        fields_[F::WorkCompany] = components_[0];
        fields_[F::WorkDept] = std::move(units);
      } else {
        Leftover("Organization", components_[0]);
        Leftover("Department", units);
      }
      break;
    }
    case Kind::kEmail:
      if (!Place({F::Email}, Text(property))) Leftover(LabelOf(property, "E-mail"), Text(property));
      break;
    case Kind::kTel:
      PlacePhone(property);
      break;
    case Kind::kAdr:
      PlaceAddress(property);
      break;
    case Kind::kUrl: {
      const VCardFieldChoice choice = WebPageFieldsFor(property.types, LabelOf(property, ""), company_);
      // WebPageFieldsFor gives exactly two fields, so both indexes are filled.
      if (!Place({choice.fields[0], choice.fields[1]}, Text(property))) {
        Leftover(LabelOf(property, choice.kind), Text(property));
      }
      break;
    }
    case Kind::kNote: {
      const std::string note = Text(property);
      if (note.empty()) break;
      // Several notes are joined, each from a new line, instead of becoming leftovers.
      if (!fields_[F::Notes].empty()) fields_[F::Notes] += "\r\n";
      fields_[F::Notes] += note;
      break;
    }
    case Kind::kOffice:
      if (!Place({F::WorkOffice}, Text(property))) Leftover("Office", Text(property));
      break;
    // Labels and the company mark were read in Finish before any placing.
    case Kind::kLabel:
    case Kind::kShowAs:
    case Kind::kOther:
      break;
  }
}

// The first pass collects the full name and labels, then company_ is worked out, and only then are
// properties placed, since placing reads all three.
bool VCardCard::Finish(Person& person) {
  for (std::string& field : fields_) field.clear();
  leftovers_.clear();
  labels_.clear();
  fullName_.clear();
  nameTaken_ = false;
  for (const Property& property : properties_) {
    if (property.kind == Kind::kFn && fullName_.empty()) fullName_ = Text(property);
    if (property.kind != Kind::kLabel || property.group.empty()) continue;
    std::string label = CleanVCardLabel(Text(property));
    // emplace keeps the first label of a group; a later one for the same group changes nothing.
    if (!label.empty() && label.size() <= kMaxVCardLabel) labels_.emplace(LowerCase(property.group), std::move(label));
  }
  company_ = IsCompanyCard();
  // Preferred numbers first: they take the fields.
  for (const Property& property : properties_) {
    if (property.kind == Kind::kTel && (property.types & P::kPref) != 0) PlaceOne(property);
  }
  // The exact opposite of the test above, so each property is placed once and the rest keep their
  // order in the card.
  for (const Property& property : properties_) {
    if (property.kind != Kind::kTel || (property.types & P::kPref) == 0) PlaceOne(property);
  }
  properties_.clear();
  // Listed under its company, as a contact with only a company is.
  const bool named = !fields_[F::LastName].empty() || !fields_[F::FirstName].empty() || !fields_[F::MiddleName].empty();
  if (company_ && !named) fields_[F::LastName] = fields_[F::WorkCompany];
  // Added after all placing, so leftovers follow the card's own notes.
  if (!leftovers_.empty()) {
    if (!fields_[F::Notes].empty()) fields_[F::Notes] += "\r\n";
    fields_[F::Notes] += leftovers_;
  }
  // The views point into fields_, which must stay unchanged until Assign returns.
  std::array<std::string_view, Person::kFieldCount> views;
  bool any = false;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) {
    views[i] = fields_[i];
    any = any || !fields_[i].empty();
  }
  // With every field empty, Assign is not called and person stays as it was.
  return any && person.Assign(views);
}

}  // namespace zentalo::addressbook
