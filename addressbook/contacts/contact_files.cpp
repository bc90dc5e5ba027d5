/*
 * Routes contact files to the CSV or the vCard code, in both directions. Import goes by content
 * and works on the caller's own contacts. Export goes by the kind that ExportKindFor derives from
 * the dialog's answer, and WriteExportFile passes the caller's string to the matching writer.
 */
#include "addressbook/contacts/contact_files.h"

#include "addressbook/contacts/csv_export.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"
#include "addressbook/contacts/vcard_lines.h"
#include "common/file_text.h"

namespace zentalo::addressbook {

CsvImportResult ImportContactFile(std::string_view fileBytes, bool replaceDuplicates,
                                  const zentalo::CodePage& codePage, const zentalo::CodePageDecoder& charsets,
                                  std::vector<Person>& contacts) {
  // UTF-16 has to be decoded before the vCard check can read it; other bytes go to the importers
  // undecoded, along with the code page.
  if (zentalo::IsUtf16(zentalo::DetectTextEncoding(fileBytes))) {
    const zentalo::FileText text = zentalo::DecodeFileText(fileBytes, codePage);
    CsvImportResult result = LooksLikeVCard(text.utf8)
                                 ? ImportVCards(text.utf8, replaceDuplicates, codePage, charsets, contacts)
                                 : ImportCsvText(text.utf8, replaceDuplicates, contacts);
    // The importer saw only decoded text, so characters replaced in the decoding are added to its
    // own count.
    result.replacedCharacters += text.replaced;
    return result;
  }
  if (LooksLikeVCard(fileBytes)) return ImportVCards(fileBytes, replaceDuplicates, codePage, charsets, contacts);
  return ImportCsv(fileBytes, replaceDuplicates, codePage, contacts);
}

ExportKind ExportKindFor(std::string_view path, std::size_t filterIndex) {
  constexpr std::string_view kVcf = ".vcf";
  // The size check comes first: for a path under 4 characters the subtraction would wrap and
  // substr would throw.
  const bool vcfName = path.size() >= kVcf.size() && VCardNameIs(path.substr(path.size() - kVcf.size()), kVcf);
  // Either sign is enough: "a.csv" with filter 2 and "a.vcf" with filter 1 both give vCard.
  return filterIndex == kExportVCardFilterIndex || vcfName ? ExportKind::kVCard : ExportKind::kCsv;
}

void WriteExportFile(ExportKind kind, const std::vector<Person>& contacts, std::string& out,
                     const OwnCardWriter& ownCard) {
  if (kind == ExportKind::kVCard) {
    WriteVCards(contacts, out, ownCard);
  } else {
    WriteCsvContacts(contacts, out);
  }
}

}  // namespace zentalo::addressbook
