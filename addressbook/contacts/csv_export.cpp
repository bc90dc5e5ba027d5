/*
 * Writes contacts as CSV text appended to a string: a mark, one header line, then one line per
 * contact. Header and contacts run through the same field loop and the same quoting, so names and
 * values line up by column, and an empty field still gives a pair of quotes.
 */
#include "addressbook/contacts/csv_export.h"

#include <string_view>

namespace zentalo::addressbook {

namespace {

// Indexed by field number, so the order must follow Person::Field; a swapped pair would label
// values wrongly.
constexpr const char* kHeaderNames[Person::kFieldCount] = {
    "First Name",          "Last Name",            "Middle Name",       "Name",
    "Nickname",            "E-mail Address",       "Home Street",       "Home City",
    "Home Postal Code",    "Home State",           "Home Country/Region", "Home Phone",
    "Home Fax",            "Mobile Phone",         "Personal Web Page", "Business Street",
    "Business City",       "Business Postal Code", "Business State",    "Business Country/Region",
    "Business Web Page",   "Business Phone",       "Business Fax",      "Pager",
    "Company",             "Job Title",            "Department",        "Office Location",
    "Notes",
};

void AppendQuoted(std::string_view text, std::string& out) {
  out.push_back('"');
  std::size_t from = 0;
  // Copies up to and including each quote, then adds a second: a"b becomes "a""b" with the outer
  // quotes.
  for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', from)) {
    out.append(text.data() + from, quote + 1 - from);
    out.push_back('"');
    from = quote + 1;
  }
  out.append(text.data() + from, text.size() - from);
  out.push_back('"');
}

}  // namespace

const char* CsvExportHeaderName(std::size_t field) {
  return field < Person::kFieldCount ? kHeaderNames[field] : "";
}

void WriteCsvContacts(const std::vector<Person>& contacts, std::string& out) {
  out += kCsvExportMark;
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    if (field != 0) out.push_back(',');
    AppendQuoted(kHeaderNames[field], out);
  }
  out += "\r\n";
  for (const Person& person : contacts) {
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      if (field != 0) out.push_back(',');
      AppendQuoted(person[field], out);
    }
    out += "\r\n";
  }
}

}  // namespace zentalo::addressbook
