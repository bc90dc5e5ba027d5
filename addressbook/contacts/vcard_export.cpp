/*
 * Writes each contact as one vCard 3.0, appended to the caller's string. WriteVCards fixes the
 * order of the properties, while CardWriter escapes each value, leaves out empty ones unless told
 * otherwise, and folds the finished line into the output. A contact that the caller's own writer
 * has handled is skipped here.
 */
#include "addressbook/contacts/vcard_export.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "addressbook/contacts/vcard_fields.h"
#include "addressbook/contacts/vcard_lines.h"
#include "common/tel_uri.h"

namespace zentalo::addressbook {

namespace {

using F = Person::Field;

// Builds one line at a time in line_, whose memory is reused, and appends it folded to out_. The
// string is held by reference and must outlive the writer.
class CardWriter {
 public:
  explicit CardWriter(std::string& out) : out_(out) {}

  // "NAME:" and the fields, escaped, joined by ";".
  void Line(std::string_view name, std::initializer_list<std::string_view> components, bool always = false) {
    bool any = always;
    for (std::string_view component : components) any = any || !component.empty();
    if (!any) return;
    line_ = name;
    line_ += ':';
    bool first = true;
    for (std::string_view component : components) {
      if (!first) line_ += ';';
      first = false;
      // Each component is escaped by itself, so a ";" inside a value cannot be taken for the
      // separators added here.
      AppendEscapedVCardText(component, true, line_);
    }
    AppendFoldedVCardLine(line_, out_);
  }

  // A number or an address, which other address books read without
  // unescaping "," and ";".
  void Uri(std::string_view name, std::string_view value, std::string_view parameters = {}) {
    if (value.empty()) return;
    line_ = name;
    line_ += parameters;
    line_ += ':';
    AppendEscapedVCardText(value, false, line_);
    AppendFoldedVCardLine(line_, out_);
  }

  void Number(std::string_view name, std::string_view value) {
    // Without the mark, the import would take a number that begins like a tel: link apart and not
    // give it back as written.
    Uri(name, value, HasTelScheme(value) ? kVCardTextValue : std::string_view());
  }

 private:
  std::string& out_;
  std::string line_;
};

}  // namespace

void WriteVCards(const std::vector<Person>& contacts, std::string& out, const OwnCardWriter& ownCard) {
  CardWriter card(out);
  for (const Person& p : contacts) {
    // On true the card is already in out, so nothing more may be written for this contact.
    if (ownCard && ownCard(p, out)) continue;
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // The empty prefix and suffix keep N at five components; a contact without names gives
    // "N:;;;;".
    card.Line("N", {p[F::LastName], p[F::FirstName], p[F::MiddleName], "", ""}, true);
    card.Line("FN", {p[F::DisplayName]}, true);
    card.Line("NICKNAME", {p[F::Nickname]});
    card.Line("ORG", {p[F::WorkCompany], p[F::WorkDept]});
    card.Line("TITLE", {p[F::WorkJobTitle]});
    card.Line("EMAIL;TYPE=INTERNET", {p[F::Email]});
    for (const VCardFieldLine& phone : kVCardPhoneLines) card.Number(phone.head, p[phone.field]);
    // PO box and extended address are left empty, as the street field holds all of it.
    card.Line(kVCardHomeAddressHead,
              {"", "", p[F::HomeStreet], p[F::HomeCity], p[F::HomeState], p[F::HomeZip], p[F::HomeCountry]});
    card.Line(kVCardWorkAddressHead,
              {"", "", p[F::WorkStreet], p[F::WorkCity], p[F::WorkState], p[F::WorkZip], p[F::WorkCountry]});
    card.Uri(kVCardHomePageHead, p[F::HomeWebPage]);
    card.Uri(kVCardWorkPageHead, p[F::WorkWebPage]);
    card.Line("NOTE", {p[F::Notes]});
    card.Line(kVCardOfficeName, {p[F::WorkOffice]});
    out += "END:VCARD\r\n";
  }
}

}  // namespace zentalo::addressbook
