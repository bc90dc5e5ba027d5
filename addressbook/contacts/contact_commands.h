#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// What the contact commands ask of the view, the editor and the program
// around them. Rows carry contact numbers: the contact's index + 1.
class ContactCommandActions {
 public:
  virtual ~ContactCommandActions() = default;
  // Runs the property sheet on `person`; true when the user pressed OK, and
  // `person` then holds the sheet's values.
  virtual bool EditInSheet(Person& person) = 0;
  // The question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  virtual void Log(const std::string& line) = 0;
  // The selected row's index and contact number; false when none.
  virtual bool SelectedRow(int& row, std::uint32_t& contactNumber) = 0;
  // Row bookkeeping of the list.
  virtual void RemoveAllRows() = 0;
  virtual void AppendRows(std::uint32_t firstNumber, std::uint32_t lastNumber) = 0;
  virtual void ResortRows() = 0;
  virtual void RepaintList() = 0;
  virtual void ScrollToContact(std::uint32_t contactNumber) = 0;
  virtual void ScrollToRow(int row) = 0;
  virtual void ClearSelection() = 0;
  // The contacts changed: the quick-dial search box is rebuilt.
  virtual void LoadComboBox() = 0;
  virtual void MarkModified() = 0;
};

// Add, View/Edit, Delete and Delete All on the document's contacts. Each
// change marks the document modified and brings the list and the search
// box up to date; nothing is written to disk here.
class ContactCommands {
 public:
  static constexpr char kDeleteQuestion[] = "Are you sure you want to delete the selected contact?";
  static constexpr char kDeleteAllQuestion[] = "Are you sure you want to delete ALL contacts?";

  ContactCommands(std::vector<Person>& contacts, ContactCommandActions& actions)
      : contacts_(contacts), actions_(actions) {}

  void Add();
  // The editor on the selected contact; a double click runs this alone.
  void Edit();
  // Edit, then "ViewContact" whatever happened.
  void ViewEdit();
  void Delete();
  void DeleteAll();

 private:
  std::vector<Person>& contacts_;
  ContactCommandActions& actions_;
};

}  // namespace zentalo::addressbook
