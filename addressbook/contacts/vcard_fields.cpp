/*
 * Decides which contact fields a vCard property may fill. A name is turned into a kind, and the
 * types and label of a phone, web page or address into an ordered choice of fields. The functions
 * keep no state: which fields are already taken is known to the caller, which tries the choice in
 * order or passes in what is free. Labels and tel: links are cleaned up here as well.
 */
#include "addressbook/contacts/vcard_fields.h"

#include <initializer_list>
#include <utility>

#include "addressbook/contacts/vcard_lines.h"
#include "common/tel_uri.h"
#include "common/utf8.h"

namespace zentalo::addressbook {

namespace {

using F = Person::Field;
using P = VCardParameters;

bool Contains(std::string_view text, std::string_view word) {
  // Written as a sum because text.size() - word.size() would wrap around for a word longer than
  // the text.
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (VCardNameIs(text.substr(i, word.size()), word)) return true;
  }
  return false;
}

bool HasHighByte(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The order of the list is the order in which the caller tries the fields; kind names the value
// when none is free.
VCardFieldChoice Choice(std::initializer_list<F> fields, const char* kind) {
  VCardFieldChoice choice;
  for (F field : fields) choice.fields[choice.count++] = field;
  choice.kind = kind;
  return choice;
}

}  // namespace

VCardKind VCardKindOf(std::string_view name) {
  struct Known {
    std::string_view name;
    VCardKind kind;
  };
  static constexpr Known kKnown[] = {
      {"N", VCardKind::kN},           {"FN", VCardKind::kFn},         {"NICKNAME", VCardKind::kNickname},
      {"ORG", VCardKind::kOrg},       {"TITLE", VCardKind::kTitle},   {"EMAIL", VCardKind::kEmail},
      {"TEL", VCardKind::kTel},       {"ADR", VCardKind::kAdr},       {"URL", VCardKind::kUrl},
      {"NOTE", VCardKind::kNote},     {kVCardOfficeName, VCardKind::kOffice}, {"X-ABLABEL", VCardKind::kLabel},
      {"X-ABSHOWAS", VCardKind::kShowAs},
  };
  for (const Known& known : kKnown) {
    if (VCardNameIs(name, known.name)) return known.kind;
  }
  return VCardKind::kOther;
}

std::string CleanVCardLabel(std::string label) {
  constexpr std::string_view kOpen = "_$!<";
  constexpr std::string_view kClose = ">!$_";
  // The length test keeps the two markers from overlapping. "_$!<Home>!$_" has 12 characters, 8 of
  // them markers, and gives "Home"; a label without both stays as it is.
  if (label.size() >= kOpen.size() + kClose.size() && label.compare(0, kOpen.size(), kOpen) == 0 &&
      label.compare(label.size() - kClose.size(), kClose.size(), kClose) == 0) {
    label = label.substr(kOpen.size(), label.size() - kOpen.size() - kClose.size());
  }
  return label;
}

VCardFieldChoice PhoneFieldsFor(std::uint32_t types, std::string_view label) {
  // The label is consulted only when no type says anything about the use, so a typed number is
  // never reclassified by its label.
  if ((types & (P::kHome | P::kWork | P::kCell | P::kFax | P::kPager)) == 0 && !label.empty()) {
    // A labelled number of Apple's says what it is by its label alone.
    if (Contains(label, "fax")) types |= P::kFax;
    if (Contains(label, "mobile") || Contains(label, "cell") || Contains(label, "iphone")) types |= P::kCell;
    if (Contains(label, "pager")) types |= P::kPager;
    if (Contains(label, "home")) types |= P::kHome;
    if (Contains(label, "work")) types |= P::kWork;
  }
  const bool home = (types & P::kHome) != 0;
  const bool work = (types & P::kWork) != 0;
  // Fax is tested before pager and pager before cell, so a number marked both CELL and FAX goes to
  // a fax field.
  if ((types & P::kFax) != 0) {
    const char* kind = work && !home ? "Work fax" : home ? "Home fax" : "Fax";
    return home && !work ? Choice({F::HomeFax, F::WorkFax}, kind) : Choice({F::WorkFax, F::HomeFax}, kind);
  }
  if ((types & P::kPager) != 0) return Choice({F::WorkMobile, F::HomeMobile}, "Pager");
  if ((types & P::kCell) != 0) {
    return work && !home ? Choice({F::WorkMobile, F::HomeMobile}, "Work mobile")
                         : Choice({F::HomeMobile, F::WorkMobile}, "Mobile");
  }
  // Only one field is offered, so a second home number becomes a leftover and does not pass for a
  // work or mobile one.
  if (home && !work) return Choice({F::HomePhone}, "Home phone");
  if (work && !home) return Choice({F::WorkPhone}, "Work phone");
  return Choice({F::HomePhone, F::WorkPhone, F::HomeMobile, F::WorkMobile}, "Phone");
}

VCardFieldChoice WebPageFieldsFor(std::uint32_t types, std::string_view label, bool company) {
  const bool typed = (types & (P::kHome | P::kWork)) != 0;
  // A company's page goes to the work field first whatever its type; the label decides only when
  // neither HOME nor WORK is given.
  const bool home = !company && (typed ? (types & P::kHome) != 0 : Contains(label, "home"));
  return home ? Choice({F::HomeWebPage, F::WorkWebPage}, "Web page")
              : Choice({F::WorkWebPage, F::HomeWebPage}, "Web page");
}

bool IsCompanyVCard(bool showAsCompany, bool anyName, std::string_view fullName, std::string_view company) {
  if (showAsCompany) return true;
  // A blank full name does not count, or a card with neither a name nor a company would match as a
  // company's.
  return !anyName && fullName.find_first_not_of(' ') != std::string_view::npos && company == fullName;
}

// HOME alone gets the home side or nothing, and WORK alone the work side or nothing. With neither
// type, home is tried before work; with both, work before home. Null tells the caller to keep the
// address as a leftover.
const VCardAddressFields* AddressSideFor(std::uint32_t types, bool homeFree, bool workFree) {
  const bool home = (types & P::kHome) != 0;
  const bool work = (types & P::kWork) != 0;
  if (!work && homeFree) return &kVCardHomeAddress;
  if ((!home || work) && workFree) return &kVCardWorkAddress;
  if (home && work && homeFree) return &kVCardHomeAddress;
  return nullptr;
}

// Returns the value unchanged when it is marked as text, has no tel: scheme or cannot be split.
std::string VCardPhoneNumber(std::string value, bool textValue, std::size_t& replaced) {
  TelUri uri;
  if (textValue || !HasTelScheme(value) || !SplitTelUri(value, uri)) return value;
  // Kept as the user reads it, the extension after a pause as a link
  // dials it.
  std::string number = std::move(uri.number);
  for (const std::string& extension : uri.extensions) {
    // The number 5550100 with the extension 12 becomes "5550100,12".
    if (!extension.empty()) number += "," + extension;
  }
  // Its %XX escapes are bytes of their own.
  if (!HasHighByte(number)) return number;
  std::string utf8;
  // Adds to the caller's running count and does not reset it.
  replaced += AppendValidUtf8(number, utf8, true);
  return utf8;
}

}  // namespace zentalo::addressbook
