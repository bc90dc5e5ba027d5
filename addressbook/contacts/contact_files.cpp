#include "addressbook/contacts/contact_files.h"

#include "addressbook/contacts/csv_export.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"
#include "addressbook/contacts/vcard_lines.h"

namespace zentalo::addressbook {

CsvImportResult ImportContactFile(std::string_view fileBytes, bool replaceDuplicates,
                                  const AnsiConverter& converter, std::vector<Person>& contacts) {
  if (LooksLikeVCard(fileBytes)) return ImportVCards(fileBytes, replaceDuplicates, converter, contacts);
  const TextEncoding encoding = DetectTextEncoding(fileBytes);
  if (encoding == TextEncoding::kUtf16LeWithBom || encoding == TextEncoding::kUtf16BeWithBom) {
    // A UTF-16 vCard shows itself only once its text is read.
    std::string storage;
    if (LooksLikeVCard(TextInAnsi(fileBytes, converter, storage))) {
      return ImportVCards(fileBytes, replaceDuplicates, converter, contacts);
    }
  }
  return ImportCsv(fileBytes, replaceDuplicates, converter, contacts);
}

ExportKind ExportKindFor(std::string_view path, std::size_t filterIndex) {
  constexpr std::string_view kVcf = ".vcf";
  const bool vcfName = path.size() >= kVcf.size() && VCardNameIs(path.substr(path.size() - kVcf.size()), kVcf);
  return filterIndex == kExportVCardFilterIndex || vcfName ? ExportKind::kVCard : ExportKind::kCsv;
}

void WriteExportFile(ExportKind kind, const std::vector<Person>& contacts, const AnsiConverter& converter,
                      std::string& out) {
  if (kind == ExportKind::kVCard) {
    WriteVCards(contacts, converter, out);
  } else {
    WriteCsvContacts(contacts, out);
  }
}

}  // namespace zentalo::addressbook
