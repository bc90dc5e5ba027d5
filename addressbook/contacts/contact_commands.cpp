#include "addressbook/contacts/contact_commands.h"

#include "addressbook/contacts/contact_edits.h"

namespace zentalo::addressbook {

void ContactCommands::Add() {
  Person person;
  if (!actions_.EditInSheet(person)) return;
  actions_.Log("AddContact");
  ApplyCompanyAsName(person);
  contacts_.push_back(person);
  actions_.MarkModified();
  const auto number = static_cast<std::uint32_t>(contacts_.size());
  actions_.AppendRows(number, number);
  actions_.ResortRows();
  actions_.RepaintList();
  actions_.ScrollToContact(number);
  actions_.LoadComboBox();
}

void ContactCommands::Edit() {
  int row = -1;
  std::uint32_t number = 0;
  if (!actions_.SelectedRow(row, number) || number == 0 || number > contacts_.size()) return;
  Person person = contacts_[number - 1];
  if (!actions_.EditInSheet(person)) return;
  ApplyCompanyAsName(person);
  contacts_[number - 1] = person;
  actions_.MarkModified();
  actions_.LoadComboBox();
  actions_.ResortRows();
}

void ContactCommands::ViewEdit() {
  Edit();
  actions_.Log("ViewContact");
}

void ContactCommands::Delete() {
  int row = -1;
  std::uint32_t number = 0;
  if (!actions_.SelectedRow(row, number) || number == 0 || number > contacts_.size()) return;
  if (!actions_.AskYesNo(kDeleteQuestion)) return;
  actions_.Log("DeleteContact");
  actions_.RemoveAllRows();
  // Every later contact moves one place up; the rows are made anew so that
  // each carries its contact's new number.
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(number - 1));
  actions_.MarkModified();
  if (!contacts_.empty()) actions_.AppendRows(1, static_cast<std::uint32_t>(contacts_.size()));
  actions_.ResortRows();
  actions_.RepaintList();
  actions_.ScrollToRow(row);
  actions_.ClearSelection();
  actions_.LoadComboBox();
}

void ContactCommands::DeleteAll() {
  if (!actions_.AskYesNo(kDeleteAllQuestion)) return;
  actions_.Log("DeleteAllContacts");
  actions_.RemoveAllRows();
  contacts_.clear();
  actions_.MarkModified();
  actions_.RepaintList();
  actions_.LoadComboBox();
}

}  // namespace zentalo::addressbook
