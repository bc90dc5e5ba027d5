/*
 * Runs the contact list's commands: each asks the user through `actions_`, then changes the
 * contacts held by `document_`. A dialog can stay open while a sync alters the contacts, so Edit
 * and Delete remember a contact's id and look its position up again before writing. Contact
 * numbers are index + 1, hence the steps between `number - 1` and `now + 1`. Refusing or
 * cancelling leaves the contacts as they were.
 */
#include "addressbook/contacts/contact_commands.h"

#include "addressbook/contacts/contact_edits.h"
#include "addressbook/contacts/contact_files.h"

namespace zentalo::addressbook {

void ContactCommands::Add(Person start) {
  Person person = std::move(start);
  if (!actions_.EditInSheet(person)) return;
  actions_.Log("AddContact");
  ApplyCompanyAsName(person);
  document_.AddContact(person);
  // Relies on AddContact appending: the new contact's number is then the new count, 6 after five
  // others.
  actions_.ScrollToContact(static_cast<std::uint32_t>(document_.contacts().size()));
}

void ContactCommands::Edit() {
  int row = -1;
  std::uint32_t number = 0;
  // Number 0 would wrap in `number - 1`, and one past the count would read beyond the array.
  if (!actions_.SelectedRow(row, number) || number == 0 || number > document_.contacts().size()) return;
  // The sheet works on a copy, so cancelling it needs no undo.
  Person person = document_.contacts()[number - 1];
  const ContactId chosen = person.id();
  if (!actions_.EditInSheet(person)) return;
  // If number 5 was chosen and the sync removed an earlier contact, this gives index 3, and number
  // 4 is replaced.
  const std::size_t now = document_.IndexOf(chosen);
  if (now == AddressDoc::npos) {
    actions_.ShowStatus(kContactGoneStatus);
    return;
  }
  ApplyCompanyAsName(person);
  document_.ReplaceContact(static_cast<std::uint32_t>(now + 1), person);
}

void ContactCommands::ViewEdit() {
  Edit();
  actions_.Log("ViewContact");
}

void ContactCommands::Delete() {
  int row = -1;
  std::uint32_t number = 0;
  if (!actions_.SelectedRow(row, number) || number == 0 || number > document_.contacts().size()) return;
  const ContactId chosen = document_.contacts()[number - 1].id();
  if (!actions_.AskYesNo(kDeleteQuestion, false)) return;
  const std::size_t now = document_.IndexOf(chosen);
  if (now == AddressDoc::npos) {
    actions_.ShowStatus(kContactGoneStatus);
    return;
  }
  // Logged only once the contact is known to exist still.
  actions_.Log("DeleteContact");
  document_.RemoveContact(static_cast<std::uint32_t>(now + 1));
  // The row that stood there stays in view, with nothing selected.
  actions_.ScrollToRow(row);
  actions_.ClearSelection();
}

std::string ContactCommands::DeleteAllQuestion(ContactCommandActions& actions) {
  std::size_t shown = 0;
  std::size_t total = 0;
  if (!actions.FilteredCounts(shown, total)) return kDeleteAllQuestion;
  // With 3 of 40 shown, the added text ends "all 40 will be deleted."
  return std::string(kDeleteAllQuestion) + "\n\nThe filter shows " + std::to_string(shown) + " of " +
         std::to_string(total) + " contacts; all " + std::to_string(total) + " will be deleted.";
}

void ContactCommands::DeleteAll() {
  if (!actions_.AskYesNo(DeleteAllQuestion(actions_), false)) return;
  actions_.Log("DeleteAllContacts");
  document_.RemoveAllContacts();
}

void ContactCommands::Import() {
  actions_.Log(kImportLogLine);
  const std::optional<std::string> path = actions_.AskImportFile();
  if (!path) return;
  std::string bytes;
  if (!actions_.ReadImportFile(*path, bytes)) {
    actions_.ShowMessage(kImportOpenFailedMessage);
    return;
  }
  const bool replace = actions_.AskYesNo(kImportReplaceQuestion, true);
  // Must precede the import: a cancelled question leaves no real answer in `replace`.
  if (actions_.Ending()) return;
  // Zentalo's own: the file's content decides whether it is read as CSV or
  // as vCard.
  const CsvImportResult result =
      ImportContactFile(bytes, replace, actions_.ImportCodePage(), actions_.ImportCharsets(), document_.contacts());
  // ImportContactFile works directly on the document's vector, so the document must be notified
  // afterwards; an empty file skips that and the closing message.
  if (result.emptyFile) return;
  // Even an import that added nothing brings the list and the search box
  // up to date; only a real change marks the document modified.
  document_.NoteAllContactsReplaced(result.Changed());
  actions_.ShowMessage(ImportFinishedMessage(result));
}

}  // namespace zentalo::addressbook
