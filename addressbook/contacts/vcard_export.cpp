#include "addressbook/contacts/vcard_export.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "common/tel_uri.h"

namespace zentalo::addressbook {

namespace {

using F = Person::Field;

// Content lines are folded so that no line is longer than this many bytes.
constexpr std::size_t kFoldAt = 75;

class CardWriter {
 public:
  explicit CardWriter(std::string& out) : out_(out) {}

  // "NAME:" and the fields, escaped, joined by ";".
  void Line(const char* name, std::initializer_list<std::string_view> components, bool always = false) {
    bool any = always;
    for (std::string_view component : components) any = any || !component.empty();
    if (!any) return;
    line_ = name;
    line_ += ':';
    bool first = true;
    for (std::string_view component : components) {
      if (!first) line_ += ';';
      first = false;
      Escape(component, true);
    }
    Fold();
  }

  // A number or an address, which other address books read without
  // unescaping "," and ";" (they would show the backslashes): only the
  // backslash and line breaks are escaped, for the import to give it back.
  void Uri(const char* name, std::string_view value, const char* parameters = "") {
    if (value.empty()) return;
    line_ = name;
    line_ += parameters;
    line_ += ':';
    Escape(value, false);
    Fold();
  }

  // A number that looks like a link is marked as text, which the import
  // keeps as written.
  void Number(const char* name, std::string_view value) {
    Uri(name, value, HasTelScheme(value) ? ";VALUE=text" : "");
  }

 private:
  void Escape(std::string_view utf8, bool separators) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      switch (c) {
        case '\\':
          line_ += "\\\\";
          break;
        case ',':
          line_ += separators ? "\\," : ",";
          break;
        case ';':
          line_ += separators ? "\\;" : ";";
          break;
        case '\r':
          if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
          line_ += "\\n";
          break;
        case '\n':
          line_ += "\\n";
          break;
        default:
          line_ += c;
      }
    }
  }

  // Folds before kFoldAt bytes, never inside a UTF-8 sequence.
  void Fold() {
    std::size_t from = 0;
    std::size_t room = kFoldAt;
    while (line_.size() - from > room) {
      std::size_t cut = from + room;
      while (cut > from + 1 && (static_cast<unsigned char>(line_[cut]) & 0xC0) == 0x80) --cut;
      out_.append(line_, from, cut - from);
      out_ += "\r\n ";
      from = cut;
      room = kFoldAt - 1;  // the blank that begins the line counts
    }
    out_.append(line_, from, std::string::npos);
    out_ += "\r\n";
  }

  std::string& out_;
  std::string line_;
};

}  // namespace

void WriteVCards(const std::vector<Person>& contacts, std::string& out) {
  CardWriter card(out);
  for (const Person& p : contacts) {
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    card.Line("N", {p[F::LastName], p[F::FirstName], p[F::MiddleName], "", ""}, true);
    card.Line("FN", {p[F::DisplayName]}, true);
    card.Line("NICKNAME", {p[F::Nickname]});
    card.Line("ORG", {p[F::WorkCompany], p[F::WorkDept]});
    card.Line("TITLE", {p[F::WorkJobTitle]});
    card.Line("EMAIL;TYPE=INTERNET", {p[F::Email]});
    card.Number("TEL;TYPE=HOME,VOICE", p[F::HomePhone]);
    card.Number("TEL;TYPE=HOME,FAX", p[F::HomeFax]);
    card.Number("TEL;TYPE=CELL", p[F::HomeMobile]);
    card.Number("TEL;TYPE=WORK,VOICE", p[F::WorkPhone]);
    card.Number("TEL;TYPE=WORK,FAX", p[F::WorkFax]);
    card.Number("TEL;TYPE=WORK,CELL", p[F::WorkMobile]);
    card.Line("ADR;TYPE=HOME",
              {"", "", p[F::HomeStreet], p[F::HomeCity], p[F::HomeState], p[F::HomeZip], p[F::HomeCountry]});
    card.Line("ADR;TYPE=WORK",
              {"", "", p[F::WorkStreet], p[F::WorkCity], p[F::WorkState], p[F::WorkZip], p[F::WorkCountry]});
    card.Uri("URL;TYPE=HOME", p[F::HomeWebPage]);
    card.Uri("URL;TYPE=WORK", p[F::WorkWebPage]);
    card.Line("NOTE", {p[F::Notes]});
    card.Line("X-ZENTALO-OFFICE", {p[F::WorkOffice]});
    out += "END:VCARD\r\n";
  }
}

}  // namespace zentalo::addressbook
