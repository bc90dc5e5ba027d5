#pragma once

#include <windows.h>

#include <string>

#include "addressbook/contacts/companion_peer.h"
#include "addressbook/store/person.h"
#include "platform/controls/edit.h"
#include "platform/property_sheet.h"

namespace zentalo::addressbook {

// One page of the contact's property sheet: edits for some of the 29
// fields, filled when the page is first shown and read back when the user
// confirms the sheet. A page never shown keeps the values it was given.
class CContactPage : public zentalo::platform::MessageMapped<CContactPage, zentalo::platform::PropertyPage> {
 public:
  struct FieldControl {
    int controlId;
    Person::Field field;
  };

  CContactPage(Person& values, const FieldControl* controls, std::size_t count)
      : values_(values), controls_(controls), count_(count) {}

  static const zentalo::platform::MessageMapEntry<CContactPage> kMessageMap[];

 protected:
  // The values go into the controls in table order.
  virtual void OnFilled() {}
  virtual void OnControlChanged(int /*controlId*/) {}
  virtual void OnGoClicked(int /*buttonId*/) {}
  zentalo::platform::Edit EditControl(int controlId) const;
  std::string ControlText(int controlId) const;
  void SetControlText(int controlId, const std::string& text);
  Person& values_;

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  LRESULT OnApply(WPARAM, LPARAM);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);

  const FieldControl* controls_;
  std::size_t count_;
  bool filled_ = false;
};

// "Personal": names, e-mail, notes, and the display name that follows the
// name fields while it is empty or begins with the first name.
class CPersonalPage : public CContactPage {
 public:
  explicit CPersonalPage(Person& values);
  bool autoDisplayName() const { return autoDisplayName_; }

 private:
  void OnFilled() override;
  void OnControlChanged(int controlId) override;
  bool autoDisplayName_ = false;
};

// "Home" and "Work": addresses, numbers, and a web page the "Go" button
// opens through the companion, as the text stands in the edit.
class CHomePage : public CContactPage {
 public:
  CHomePage(Person& values, CompanionPeer& companion);

 private:
  void OnGoClicked(int buttonId) override;
  CompanionPeer& companion_;
};

class CBusinessPage : public CContactPage {
 public:
  CBusinessPage(Person& values, CompanionPeer& companion);

 private:
  void OnGoClicked(int buttonId) override;
  CompanionPeer& companion_;
};

// The modal sheet "Properties" with the three pages and no Apply button.
class PersonPropSheet {
 public:
  static constexpr char kCaption[] = "Properties";

  // `person` is shown, and on OK receives what the user typed; the "Go"
  // buttons ask `companion` to open the web pages.
  PersonPropSheet(Person& person, CompanionPeer& companion);
  // True when the user pressed OK.
  bool Run(HWND owner);

 private:
  Person& person_;
  Person values_;
  CPersonalPage personal_;
  CHomePage home_;
  CBusinessPage work_;
};

}  // namespace zentalo::addressbook
