/*
 * Turns a CSV header line into a plan of columns, then fills one contact per record by that plan.
 * The CsvColumns constructor sorts the header tokens into one classic column per field, a ranked
 * list of further columns per field, and numbered groups whose kind is read anew from each record.
 * CsvContactMaker::Make depends on its order: classic columns first, further columns next, then
 * the groups into fields still empty, and last the leftovers into the notes. Values travel as
 * views into the record or into built_, so both must stay unchanged until Person::Assign has run.
 */
#include "addressbook/contacts/csv_columns.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

#include "addressbook/contacts/leftover_values.h"

namespace zentalo::addressbook {

namespace {

using F = Person::Field;

// The order of entries matters only in kOtherNames, where an entry's index is its rank of
// preference; moving a line there changes which column wins.
struct HeaderName {
  std::string_view name;
  F field;
};

// The names the Outlook Express and Windows address book export writes.
constexpr HeaderName kClassicNames[] = {
    {"First Name", F::FirstName},
    {"Last Name", F::LastName},
    {"Middle Name", F::MiddleName},
    {"Name", F::DisplayName},
    {"Full Name", F::DisplayName},
    {"Nickname", F::Nickname},
    {"Nick Name", F::Nickname},
    {"E-mail Address", F::Email},
    {"Email", F::Email},
    {"Home Street", F::HomeStreet},
    {"Home City", F::HomeCity},
    {"Home Postal Code", F::HomeZip},
    {"Home State", F::HomeState},
    {"Home Country", F::HomeCountry},
    {"Home Country/Region", F::HomeCountry},
    {"Home Phone", F::HomePhone},
    {"Phone Number", F::HomePhone},
    {"Home Fax", F::HomeFax},
    {"Mobile Phone", F::HomeMobile},
    {"Personal Web Page", F::HomeWebPage},
    {"Business Street", F::WorkStreet},
    {"Business City", F::WorkCity},
    {"Business Postal Code", F::WorkZip},
    {"Business State", F::WorkState},
    {"Business Country", F::WorkCountry},
    {"Business Country/Region", F::WorkCountry},
    {"Business Web Page", F::WorkWebPage},
    {"Web Page", F::WorkWebPage},
    {"Business Phone", F::WorkPhone},
    {"Business Fax", F::WorkFax},
    {"Pager", F::WorkMobile},
    {"Company", F::WorkCompany},
    {"Job Title", F::WorkJobTitle},
    {"Department", F::WorkDept},
    {"Office Location", F::WorkOffice},
    {"Notes", F::Notes},
    {"Comments", F::Notes},
};

// Names of Outlook (any version), Google Contacts and Thunderbird, for one
// field in order of preference. Windows Contacts writes classic names only.
constexpr HeaderName kOtherNames[] = {
    {"Given Name", F::FirstName},         // Google, older export
    {"Additional Name", F::MiddleName},   // Google, older export
    {"Family Name", F::LastName},         // Google, older export
    {"Display Name", F::DisplayName},     // Thunderbird
    {"Primary Email", F::Email},          // Thunderbird
    {"E-mail 2 Address", F::Email},       // Outlook
    {"E-mail 3 Address", F::Email},       // Outlook
    {"Secondary Email", F::Email},        // Thunderbird
    {"Home Address", F::HomeStreet},      // Thunderbird
    {"Home Street 2", F::HomeStreet},     // Outlook
    {"Home Address 2", F::HomeStreet},    // Thunderbird
    {"Home Street 3", F::HomeStreet},     // Outlook
    {"Home Address PO Box", F::HomeStreet},  // Outlook
    {"Home ZipCode", F::HomeZip},         // Thunderbird
    {"Home Phone 2", F::HomePhone},       // Outlook
    {"Primary Phone", F::HomePhone},      // Outlook
    {"Other Phone", F::HomePhone},        // Outlook
    {"Other Fax", F::HomeFax},            // Outlook
    {"Mobile Number", F::HomeMobile},     // Thunderbird
    {"Car Phone", F::HomeMobile},         // Outlook
    {"Web Page 2", F::HomeWebPage},       // Thunderbird: the home page
    {"Work Address", F::WorkStreet},      // Thunderbird
    {"Business Street 2", F::WorkStreet},  // Outlook
    {"Work Address 2", F::WorkStreet},    // Thunderbird
    {"Business Street 3", F::WorkStreet},  // Outlook
    {"Business Address PO Box", F::WorkStreet},  // Outlook
    {"Work City", F::WorkCity},           // Thunderbird
    {"Work ZipCode", F::WorkZip},         // Thunderbird
    {"Work State", F::WorkState},         // Thunderbird
    {"Work Country", F::WorkCountry},     // Thunderbird
    {"Web Page 1", F::WorkWebPage},       // Thunderbird: the work page
    {"Work Phone", F::WorkPhone},         // Thunderbird
    {"Business Phone 2", F::WorkPhone},   // Outlook
    {"Company Main Phone", F::WorkPhone},  // Outlook
    {"Fax Number", F::WorkFax},           // Thunderbird
    {"Pager Number", F::WorkMobile},      // Thunderbird
    {"Organization", F::WorkCompany},     // Thunderbird
    {"Organization Name", F::WorkCompany},  // Google
    {"Organization Title", F::WorkJobTitle},  // Google
    {"Organization Department", F::WorkDept},  // Google
};
// Ranks below this are indexes into kOtherNames. Organization columns get this count plus their
// number, so they sort behind every named column.
constexpr std::size_t kOtherNameCount = sizeof(kOtherNames) / sizeof(kOtherNames[0]);

// Fields whose further columns are lines of one text rather than stand-ins.
bool JoinsLines(std::size_t field) { return field == F::HomeStreet || field == F::WorkStreet; }

const char kLineBreak[] = "\r\n";
// Google's older export puts several values of one kind into one cell.
constexpr std::string_view kValueSeparator = " ::: ";

// Returns a pointer into the table itself, not a copy, because the constructor subtracts the
// table's start from it to get the rank.
template <std::size_t N>
const HeaderName* Find(const HeaderName (&table)[N], std::string_view token) {
  for (const HeaderName& entry : table) {
    if (entry.name == token) return &entry;
  }
  return nullptr;
}

// The header cut at every comma and double quote, runs counting as one.
std::vector<std::string_view> HeaderTokens(std::string_view line) {
  // The tokens are views into `line` and hold only as long as its text does; names needed later
  // must be copied.
  std::vector<std::string_view> tokens;
  std::size_t p = 0;
  while (p < line.size()) {
    const std::size_t begin = line.find_first_not_of(",\"", p);
    // Only separators are left, such as the closing quote of the last name; stopping here avoids
    // an empty last token.
    if (begin == std::string_view::npos) break;
    std::size_t end = line.find_first_of(",\"", begin);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(line.substr(begin, end - begin));
    p = end;
  }
  return tokens;
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 text beyond ASCII pass
// through as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes are also what lets the loop index both texts with one counter.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool IsOneOf(std::string_view kind, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (SameIgnoringCase(kind, name)) return true;
  }
  return false;
}

// A kind as written: blanks around it and Google's "* " mark of the
// preferred value go.
std::string_view CleanKind(std::string_view kind) {
  // A loop, not a call per prefix: a crafted cell may carry any number.
  for (;;) {
    // Each round trims blanks, then takes off one mark: " * Work " becomes "* Work", then "Work".
    // The blanks are trimmed again because more of them, or another mark, may follow the one
    // removed.
    const std::size_t begin = kind.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    kind = kind.substr(begin, kind.find_last_not_of(' ') + 1 - begin);
    // A lone "*" is kept as the kind; the size test comes first so that kind[1] exists.
    if (kind.size() < 2 || kind[0] != '*' || kind[1] != ' ') return kind;
    kind.remove_prefix(2);
  }
}

// The fields a value of some kind may go to, best first; it takes the
// first that is still empty.
struct Targets {
  // Not owned: the array must outlive this object, which is why the functions below keep theirs
  // static.
  const F* fields;
  std::size_t count;
  const F* begin() const { return fields; }
  const F* end() const { return fields + count; }
};
template <std::size_t N>
constexpr Targets Of(const F (&fields)[N]) {
  return Targets{fields, N};
}

// The first list that holds the kind decides. With both mobile fields empty, a first "Mobile"
// value takes HomeMobile, a second WorkMobile, and a third finds no field and goes to the notes.
// "Home" and "Work" have one target each, so a second home number does not take the work field.
Targets PhoneTargets(std::string_view kind) {
  static constexpr F kMobile[] = {F::HomeMobile, F::WorkMobile};
  static constexpr F kWorkMobile[] = {F::WorkMobile, F::HomeMobile};
  static constexpr F kHome[] = {F::HomePhone};
  static constexpr F kWork[] = {F::WorkPhone};
  static constexpr F kHomeFax[] = {F::HomeFax, F::WorkFax};
  static constexpr F kWorkFax[] = {F::WorkFax, F::HomeFax};
  static constexpr F kOther[] = {F::HomePhone, F::WorkPhone, F::HomeMobile, F::WorkMobile};
  if (IsOneOf(kind, {"Mobile", "Cell", "Cellular", "iPhone", "Mobile Phone", "Cell Phone"})) return Of(kMobile);
  if (IsOneOf(kind, {"Work Mobile", "Business Mobile", "Pager", "Work Pager"})) return Of(kWorkMobile);
  if (IsOneOf(kind, {"Home", "Home Phone"})) return Of(kHome);
  if (IsOneOf(kind, {"Work", "Business", "Work Phone", "Business Phone"})) return Of(kWork);
  if (IsOneOf(kind, {"Home Fax"})) return Of(kHomeFax);
  if (IsOneOf(kind, {"Work Fax", "Business Fax", "Fax", "Other Fax"})) return Of(kWorkFax);
  // The fallback tries the home, work and both mobile fields, but no fax field, so a number of
  // unknown kind is not filed as a fax.
  return Of(kOther);  // "Main", "Other", "Google Voice", a kind of the user's own, none
}

Targets WebsiteTargets(std::string_view kind) {
  static constexpr F kHome[] = {F::HomeWebPage, F::WorkWebPage};
  static constexpr F kWork[] = {F::WorkWebPage, F::HomeWebPage};
  if (IsOneOf(kind, {"Home", "Personal", "Home Page", "Homepage", "Blog", "Profile"})) return Of(kHome);
  return Of(kWork);  // like a plain "Web Page"
}

// With a single target, a second e-mail value ends up in the notes.
Targets EmailTargets() {
  static constexpr F kEmail[] = {F::Email};
  return Of(kEmail);
}

// "Phone (Mobile)": the kind of value, and the kind written beside it.
std::string KindLabel(const char* what, std::string_view kind) {
  std::string label = what;
  // A kind repeats for every value of its cell: a long one would make the
  // notes grow with the square of the cell.
  if (!kind.empty() && kind.size() <= CsvColumns::kMaxKindInLabel) {
    label += " (";
    label.append(kind.data(), kind.size());
    label += ")";
  }
  return label;
}

// The fields of one side of an address, in AddressPart order where they
// exist.
struct AddressFields {
  F street, city, zip, state, country;
};
// Filled by position, so the values must keep the order of the members, zip before state.
constexpr AddressFields kHomeAddress = {F::HomeStreet, F::HomeCity, F::HomeZip, F::HomeState, F::HomeCountry};
constexpr AddressFields kWorkAddress = {F::WorkStreet, F::WorkCity, F::WorkZip, F::WorkState, F::WorkCountry};

}  // namespace

CsvColumns::CsvColumns(std::string_view headerLine) {
  const std::vector<std::string_view> tokens = HeaderTokens(headerLine);
  // (rank, column, field) of every further column, sorted before use.
  std::vector<std::array<std::size_t, 3>> more;
  std::map<std::pair<GroupKind, unsigned long>, std::size_t> groupOf;  // into groups_
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Counting from 1 leaves 0 free to mean "no column" in classic_ and in the groups.
    const std::size_t column = i + 1;
    if (const HeaderName* classic = Find(kClassicNames, tokens[i])) {
      // A later token for the same field overwrites the earlier one, which is how the rightmost
      // classic name wins.
      classic_[classic->field] = column;
    } else if (const HeaderName* other = Find(kOtherNames, tokens[i])) {
      more.push_back({static_cast<std::size_t>(other - kOtherNames), column, other->field});
    } else {
      AddNumberedColumn(tokens[i], column, more, groupOf);
    }
  }
  // Orders by rank, then by column. With "E-mail 3 Address" in column 4 and "E-mail 2 Address" in
  // column 9, the entries are {6, 4, Email} and {5, 9, Email}; after the sort column 9 comes
  // first, so the second address is preferred wherever it stands.
  std::sort(more.begin(), more.end());
  for (const auto& entry : more) {
    // The limit is applied after the sort, so what falls away is the lowest in preference. A
    // column beyond it gets no name either, and its values are not read.
    if (more_[entry[2]].size() < kMaxMoreColumns) {
      more_[entry[2]].push_back(entry[1]);
      // Copies the name, since the token is a view into the header line. Columns count from 1,
      // hence the step back to the token's index.
      moreNames_.emplace(entry[1], std::string(tokens[entry[1] - 1]));
    }
  }
  // Puts "Phone 1" ahead of "Phone 2" whatever their order in the header, so lower numbers get
  // first choice of the fields. The indexes in groupOf no longer fit after this sort and must not
  // be used below it.
  std::sort(groups_.begin(), groups_.end(), [](const KindGroup& a, const KindGroup& b) {
    return a.what != b.what ? a.what < b.what : a.number < b.number;
  });
  // Keep the lowest numbers of each kind.
  std::vector<KindGroup> kept;
  std::size_t ofThisKind = 0;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    // The position within the run of one kind, back to 0 where the kind changes. Phones 1 to 40
    // get positions 0 to 39, and the first 32 stay.
    ofThisKind = i != 0 && groups_[i].what == groups_[i - 1].what ? ofThisKind + 1 : 0;
    if (ofThisKind < kMaxGroupsPerKind) kept.push_back(groups_[i]);
  }
  groups_.swap(kept);
}

// "<what> <n> - <part>", as Google names its numbered columns.
void CsvColumns::AddNumberedColumn(std::string_view token, std::size_t column,
                                   std::vector<std::array<std::size_t, 3>>& more,
                                   std::map<std::pair<GroupKind, unsigned long>, std::size_t>& groupOf) {
  // "Phone 2 - Value" has its dash at 7, giving the head "Phone 2" and the part "Value"; the last
  // blank of the head, at 5, then splits it into "Phone" and "2". A token that does not have this
  // shape is ignored.
  const std::size_t dash = token.find(" - ");
  if (dash == std::string_view::npos) return;
  const std::string_view head = token.substr(0, dash);
  const std::string_view part = token.substr(dash + 3);
  const std::size_t blank = head.rfind(' ');
  if (blank == std::string_view::npos) return;
  const std::string_view what = head.substr(0, blank);
  const std::string_view digits = head.substr(blank + 1);
  // Six digits at most keep the number at or below 999999, so the sum below cannot overflow.
  // Leading zeros do not count: "Phone 01" and "Phone 1" are one group.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return;
  }
  unsigned long number = 0;
  for (char c : digits) number = number * 10 + static_cast<unsigned long>(c - '0');

  // Organizations become ranked further columns rather than groups, since they have no kind to
  // read. Each field picks its own first non-empty column, so a title may come from organization 2
  // when organization 1 has none.
  if (what == "Organization") {
    // One company per contact: the first organization that names one.
    static constexpr std::pair<std::string_view, F> kParts[] = {
        {"Name", F::WorkCompany}, {"Title", F::WorkJobTitle},
        {"Department", F::WorkDept}, {"Location", F::WorkOffice}};
    for (const auto& [name, field] : kParts) {
      if (part == name) more.push_back({kOtherNameCount + number, column, field});
    }
    return;
  }

  GroupKind kind;
  std::size_t slot;
  const bool isKind = part == "Type" || part == "Label";
  if (what == "E-mail" || what == "Phone" || what == "Website") {
    kind = what == "E-mail" ? GroupKind::kEmail : what == "Phone" ? GroupKind::kPhone : GroupKind::kWebsite;
    if (!isKind && part != "Value") return;
    // The value of a plain group shares slot 0 with an address's street; `what` tells which of the
    // two it is.
    slot = 0;
  } else if (what == "Address") {
    kind = GroupKind::kAddress;
    static constexpr std::pair<std::string_view, AddressPart> kParts[] = {
        {"Street", kStreet}, {"Extended Address", kExtendedAddress}, {"PO Box", kPoBox},
        {"City", kCity}, {"Region", kRegion}, {"Postal Code", kPostalCode},
        {"Country", kCountry}, {"Formatted", kFormatted}};
    // The count stands for "no such part". Unless the column holds the kind, the function must
    // return on it, because it would index past the end of `columns`.
    slot = kAddressPartCount;
    for (const auto& [name, which] : kParts) {
      if (part == name) slot = which;
    }
    if (!isKind && slot == kAddressPartCount) return;
  } else {
    return;
  }

  // The size passed here is the index the new group will have. It is stored only when the key is
  // new, and just then the group is appended, so map and vector stay in step.
  const auto found = groupOf.emplace(std::make_pair(kind, number), groups_.size());
  if (found.second) groups_.push_back(KindGroup{kind, number, 0, {}});
  // Taken after the append, which may move the elements and would leave an earlier reference
  // dangling. The kind and value columns may come in either order, as each fills its own member.
  KindGroup& group = groups_[found.first->second];
  if (isKind) {
    group.kindColumn = column;
  } else {
    group.columns[slot] = column;
  }
}

std::string_view CsvContactMaker::Column(const CsvRecord& record, std::size_t column) const {
  // Column 0 and a record shorter than the header both read as empty, so callers need no check of
  // their own. The view points into the record.
  return column != 0 && column <= record.size() ? record[column - 1] : std::string_view();
}

void CsvContactMaker::JoinLines(const CsvRecord& record, std::size_t field) {
  std::string& built = built_[field];
  // Safe to clear because the field's value still points into the record at this time; Make has
  // just set it from the classic column.
  built.clear();
  std::size_t parts = 0;
  // Empty lines are skipped without a break: "1 Oak St", "" and "Unit 4" give two lines, not
  // three.
  auto add = [&](std::string_view line) {
    if (line.empty()) return;
    if (parts++ != 0) built += kLineBreak;
    built.append(line.data(), line.size());
  };
  add(values_[field]);
  for (std::size_t column : columns_.more_[field]) add(Column(record, column));
  // With one part there is nothing to join. If it was the classic value, the field already holds
  // it; if it came from a further column, the field is still empty and takes the built text.
  if (parts > 1) {
    values_[field] = built;
  } else if (parts == 1 && values_[field].empty()) {
    values_[field] = built;
  }
}

void CsvContactMaker::PlaceValue(const CsvColumns::KindGroup& group, std::string_view value,
                                 std::string_view kind) {
  const Targets targets = group.what == CsvColumns::GroupKind::kEmail   ? EmailTargets()
                          : group.what == CsvColumns::GroupKind::kPhone ? PhoneTargets(kind)
                                                                        : WebsiteTargets(kind);
  std::size_t from = 0;
  // For "a ::: b" the first round takes "a" and moves `from` to 6, the second takes "b" up to the
  // end at 7, and the next start, 12, ends the loop. A cell that ends in a separator gives one
  // last empty piece at `from` equal to the size, which substr allows.
  while (from <= value.size()) {
    std::size_t to = value.find(kValueSeparator, from);
    if (to == std::string_view::npos) to = value.size();
    const std::string_view one = value.substr(from, to - from);
    // An empty piece counts as placed, so it neither takes a field nor leaves a line in the notes.
    bool placed = one.empty();
    for (F field : targets) {
      if (placed) break;
      // Tests the current state of the contact, so a value from a classic column, a further column
      // or an earlier group is not overwritten.
      if (values_[field].empty()) {
        values_[field] = one;
        placed = true;
      }
    }
    if (!placed) {
      const char* what = group.what == CsvColumns::GroupKind::kEmail   ? "E-mail"
                         : group.what == CsvColumns::GroupKind::kPhone ? "Phone"
                                                                       : "Website";
      AddLeftover(KindLabel(what, kind), one);
    }
    from = to + kValueSeparator.size();
  }
}

void CsvContactMaker::PlaceAddress(const CsvRecord& record, const CsvColumns::KindGroup& group,
                                   std::string_view kind) {
  using Part = CsvColumns::AddressPart;
  auto part = [&](Part which) { return Column(record, group.columns[which]); };

  const bool home = IsOneOf(kind, {"Home"});
  const bool work = IsOneOf(kind, {"Work", "Business"});
  // One filled field makes the whole side taken; otherwise parts of two addresses could mix, such
  // as the street of one with the city of another.
  auto isFree = [this](const AddressFields& side) {
    return values_[side.street].empty() && values_[side.city].empty() && values_[side.zip].empty() &&
           values_[side.state].empty() && values_[side.country].empty();
  };
  const AddressFields* side = nullptr;
  // A home address may use only the home side and a work address only the work side; any other
  // kind tries home, then work. Of three addresses without a kind, on a contact with both sides
  // empty, the third goes to the notes.
  if (!work && isFree(kHomeAddress)) {
    side = &kHomeAddress;
  } else if (!home && isFree(kWorkAddress)) {
    side = &kWorkAddress;
  }
  if (side == nullptr) {
    std::string oneLine;
    for (Part which : {Part::kStreet, Part::kExtendedAddress, Part::kPoBox, Part::kCity, Part::kRegion,
                       Part::kPostalCode, Part::kCountry}) {
      const std::string_view text = part(which);
      if (text.empty()) continue;
      if (!oneLine.empty()) oneLine += ", ";
      oneLine.append(text.data(), text.size());
    }
    // The formatted text is used only when there are no parts, since it would otherwise repeat
    // them. If it is empty too, AddLeftover adds nothing.
    if (oneLine.empty()) {
      const std::string_view formatted = part(Part::kFormatted);
      oneLine.assign(formatted.data(), formatted.size());
    }
    AddLeftover(KindLabel("Address", kind), oneLine);
    return;
  }

  // Nothing in values_ can point into this buffer: the side was found free, so its street is
  // empty.
  std::string& street = built_[side->street];
  street.clear();
  for (Part line : {Part::kStreet, Part::kExtendedAddress, Part::kPoBox}) {
    const std::string_view text = part(line);
    if (text.empty()) continue;
    if (!street.empty()) street += kLineBreak;
    street.append(text.data(), text.size());
  }
  const bool split = !street.empty() || !part(Part::kCity).empty() || !part(Part::kRegion).empty() ||
                     !part(Part::kPostalCode).empty() || !part(Part::kCountry).empty();
  if (!split) {
    // Only the address as one text: it goes where the street goes.
    const std::string_view formatted = part(Part::kFormatted);
    street.assign(formatted.data(), formatted.size());
  }
  // Empty parts are assigned as well, which loses nothing because all five fields were empty
  // before.
  values_[side->street] = street;
  values_[side->city] = part(Part::kCity);
  values_[side->zip] = part(Part::kPostalCode);
  values_[side->state] = part(Part::kRegion);
  values_[side->country] = part(Part::kCountry);
}

void CsvContactMaker::AddLeftover(std::string label, std::string_view value) {
  // Keeps copies, so a leftover does not depend on the record or on the buffers in built_.
  if (!value.empty()) leftovers_.emplace_back(std::move(label), std::string(value));
}

// A further column whose value its field did not take; an equal value
// says nothing new.
void CsvContactMaker::NoteLeftovers(const CsvRecord& record) {
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    // JoinLines has already put every further street column into the field, so noting them would
    // repeat them.
    if (JoinsLines(field)) continue;
    for (std::size_t column : columns_.more_[field]) {
      const std::string_view value = Column(record, column);
      // Compares with the field's final value, which also skips the column that filled it. With
      // "Home Phone" 555-0100 and "Other Phone" 555-0101, the second is noted under "Other Phone".
      if (value.empty() || value == values_[field]) continue;
      // The lookup cannot fail, as the constructor adds a column to more_ and its name to
      // moreNames_ together.
      AddLeftover(columns_.moreNames_.at(column), value);
    }
  }
}

bool CsvContactMaker::Make(const CsvRecord& record, Person& person) {
  // The maker is reused, so values left from the previous record would otherwise reach this
  // contact's notes.
  leftovers_.clear();
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    values_[field] = Column(record, columns_.classic_[field]);
  }
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    const std::vector<std::size_t>& more = columns_.more_[field];
    if (more.empty()) continue;
    if (JoinsLines(field)) {
      JoinLines(record, field);
      continue;
    }
    // Stops at the first non-empty column, and does not start when the classic column gave a
    // value.
    for (std::size_t i = 0; i < more.size() && values_[field].empty(); ++i) {
      values_[field] = Column(record, more[i]);
    }
  }
  for (const CsvColumns::KindGroup& group : columns_.groups_) {
    const std::string_view kind = CleanKind(Column(record, group.kindColumn));
    if (group.what == CsvColumns::GroupKind::kAddress) {
      PlaceAddress(record, group, kind);
    } else {
      PlaceValue(group, Column(record, group.columns[0]), kind);
    }
  }

  NoteLeftovers(record);
  if (!leftovers_.empty()) {
    std::string& notes = built_[F::Notes];
    // The notes are copied from the record before lines are added, as the record itself is
    // read-only.
    notes.assign(values_[F::Notes].data(), values_[F::Notes].size());
    for (const auto& [label, value] : leftovers_) AppendLeftoverValue(notes, label, value);
    // Set only after the last append, since growing the text may move it and leave an earlier view
    // dangling.
    values_[F::Notes] = notes;
  }

  // Tested after the groups are placed, so a record whose only value sits in a numbered column
  // still makes a contact. On this early return `person` is left untouched.
  bool any = false;
  for (std::string_view value : values_) any = any || !value.empty();
  if (!any) return false;
  // A record beyond what a contact can hold (the notes grow with the values
  // no field takes) is refused whole, never left as the previous contact.
  return person.Assign(values_);
}

}  // namespace zentalo::addressbook
