#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/store/person.h"
#include "common/code_page.h"

namespace zentalo::addressbook {

// Zentalo's own: the kinds of file Import reads and Export writes, CSV
// and vCard.

// The open dialog: both kinds first, then each kind.
inline constexpr char kContactFilesFilter[] =
    "Contacts (*.csv;*.vcf)|*.csv;*.vcf|Comma Separated Values (*.csv)|*.csv|vCard (*.vcf)|*.vcf||";
// The save dialog: the kind is chosen by its type, CSV first.
inline constexpr char kExportFileFilter[] = "Comma Separated Values (*.csv)|*.csv|vCard 3.0 (*.vcf)|*.vcf||";
inline constexpr std::size_t kExportVCardFilterIndex = 2;  // from 1, as the dialog counts

// Imports a contact file: its content decides how it is read, not its
// name. A vCard (see LooksLikeVCard) goes through ImportVCards, anything
// else through ImportCsv; a UTF-16 file shows which only once its text is
// read, and that text is read once.
CsvImportResult ImportContactFile(std::string_view fileBytes, bool replaceDuplicates,
                                  const zentalo::CodePage& codePage, const zentalo::CodePageDecoder& charsets,
                                  std::vector<Person>& contacts);

enum class ExportKind { kCsv, kVCard };

// The kind the save dialog's answer asks for: vCard when its type was
// chosen (`filterIndex`, from 1) or the name ends in ".vcf" in any case;
// CSV otherwise.
ExportKind ExportKindFor(std::string_view path, std::size_t filterIndex);

// The whole export file of that kind, in UTF-8; `ownCard` as WriteVCards
// takes it.
void WriteExportFile(ExportKind kind, const std::vector<Person>& contacts, std::string& out,
                     const OwnCardWriter& ownCard = nullptr);

}  // namespace zentalo::addressbook
