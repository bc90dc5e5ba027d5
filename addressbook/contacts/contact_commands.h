#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/code_page.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// What the contact commands ask of the view, the editor, the file dialog
// and the program around them. Rows carry contact numbers: the contact's
// index + 1. The list, the search box and the caller lookup follow the
// document's changes by themselves; the commands only place the selection.
class ContactCommandActions {
 public:
  virtual ~ContactCommandActions() = default;
  // Runs the property sheet on `person`; true when the user pressed OK, and
  // `person` then holds the sheet's values.
  virtual bool EditInSheet(Person& person) = 0;
  // The question with Yes and No, No the default button unless
  // `yesIsDefault`; true for Yes.
  virtual bool AskYesNo(const std::string& question, bool yesIsDefault) = 0;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // True once the program has begun to end: a question it cancelled was
  // never answered, and the command that asked it goes no further.
  virtual bool Ending() = 0;
  virtual void Log(const std::string& line) = 0;
  // The selected row's index and contact number; false when none.
  virtual bool SelectedRow(int& row, std::uint32_t& contactNumber) = 0;
  virtual void ScrollToContact(std::uint32_t contactNumber) = 0;
  virtual void ScrollToRow(int row) = 0;
  virtual void ClearSelection() = 0;
  // Import: the open-file dialog (nullopt when cancelled), the whole file
  // (false when it cannot be read), the system's code page for a file in
  // neither UTF and the code pages a file may name for its text.
  virtual std::optional<std::string> AskImportFile() = 0;
  virtual bool ReadImportFile(const std::string& path, std::string& bytes) = 0;
  virtual const zentalo::CodePage& ImportCodePage() = 0;
  virtual const zentalo::CodePageDecoder& ImportCharsets() = 0;
  // A short message in the status bar.
  virtual void ShowStatus(const std::string& text) { (void)text; }
  // Zentalo's own: while a filter hides contacts, how many the list shows
  // of how many there are; false when every contact is shown.
  virtual bool FilteredCounts(std::size_t& shown, std::size_t& total) {
    (void)shown;
    (void)total;
    return false;
  }
};

// Add, View/Edit, Delete, Delete All and Import on the document's contacts.
// Each change goes through the document, which marks itself modified and
// tells its observers; nothing is written to disk here.
class ContactCommands {
 public:
  static constexpr char kDeleteQuestion[] = "Are you sure you want to delete the selected contact?";
  static constexpr char kDeleteAllQuestion[] = "Are you sure you want to delete ALL contacts?";
  // View/Edit and Delete act on the contact chosen, held by its id while
  // the sheet or the question is open: when a sync removed it meanwhile,
  // on none, and the status bar says so.
  static constexpr char kContactGoneStatus[] =
      "The contact was deleted meanwhile (by the sync); nothing was changed.";
  // The Delete All question; under a filter it says that the hidden
  // contacts go too.
  static std::string DeleteAllQuestion(ContactCommandActions& actions);

  ContactCommands(AddressDoc& document, ContactCommandActions& actions) : document_(document), actions_(actions) {}

  // The sheet on a new contact; `start` fills it in (Zentalo's own Recent
  // Calls adds a number so).
  void Add(Person start = Person());
  // The editor on the selected contact; a double click runs this alone.
  void Edit();
  // Edit, then "ViewContact" whatever happened.
  void ViewEdit();
  void Delete();
  void DeleteAll();
  // Logs "ImportContacts", asks for the file, reads it (a message when it
  // cannot), asks whether duplicates replace the contacts they match, adds
  // what the file holds and says "Import finished." An empty file ends
  // the command without a word; so does the program ending while the
  // question is open (the import is then not begun).
  void Import();

 private:
  AddressDoc& document_;
  ContactCommandActions& actions_;
};

}  // namespace zentalo::addressbook
