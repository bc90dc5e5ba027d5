#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "addressbook/contacts/contact_commands.h"
#include "addressbook/contacts/contact_filter.h"
#include "addressbook/contacts/win/contact_list_ctrl.h"
#include "addressbook/listctrl/settings_store.h"
#include "addressbook/contacts/companion_peer.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/store/address_doc.h"
#include "common/protocol/window_names.h"
#include "platform/scoped_handle.h"
#include "platform/system_code_page.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// The address book's only view: fills the main window's client area with
// the contact list, one row per contact of the document. Rows carry the
// contact number (index + 1); every cell text is computed from the contact
// when it is painted. The rows follow the document's changes as one of its
// observers. The column layout is kept in the user's settings file,
// section "ColumnsList", loaded once per process and saved when the view
// goes away.
//
// The program can end while a command's dialog is open (the companion's
// CLOSE, or the companion gone): the main window ends the view's commands,
// saves the document and cancels the dialog. What the dialog answers then
// counts as cancelled, so nothing is changed, logged or lost after that
// last save; an import whose question was open is not begun.
class CAddressView : public zentalo::platform::MessageMapped<CAddressView>,
                     private CellTextSource,
                     private ContactListActions,
                     private ContactCommandActions,
                     private ContactsObserver {
 public:
  static constexpr const char* kClassName = zentalo::protocol::kAddressViewWindowClass;
  static constexpr char kLayoutSection[] = "ColumnsList";

  // `settings` holds the column layout; `companion` opens e-mail and web
  // addresses. Both outlive the view.
  CAddressView(SettingsStore& settings, CompanionPeer& companion);
  ~CAddressView() override;

  bool Create(HWND frame, int id);

  // A contact file was opened into `document`: rows for its contacts, and
  // on the first file of the process the columns, the layout and the sort.
  // From the first call on the view follows the document's changes.
  void OnInitialUpdate(AddressDoc& document);
  // Appends rows for contacts added at the end of the array (all of them
  // anew when the array shrank).
  void OnUpdate();
  // The standard re-sort: by display positions 3, 2, then 1, so rows end up
  // ordered by the first three columns shown.
  void ResortRows();
  // Whether the rows are in the order ResortRows gives them.
  bool InResortOrder() const;

  // Zentalo's own sync: how the vCard export writes a contact that has its
  // own card (the program hands it down; none by default).
  void SetOwnCardWriter(OwnCardWriter writer) { ownCard_ = std::move(writer); }

  // Told when the selected row may have changed (commands enable with it).
  void SetSelectionChangedHandler(std::function<void()> handler) { selectionChanged_ = std::move(handler); }
  // Where the commands' short messages go (the frame's status bar).
  void SetStatusHandler(std::function<void(const std::string&)> handler) { showStatus_ = std::move(handler); }
  bool HasSelection() const { return list_.SelectedRow() >= 0; }
  // The program is ending: a dialog open now answers "cancelled", and the
  // commands change and log nothing more.
  void EndCommands() { ended_ = true; }

  CContactListCtrl& list() { return list_; }
  // Zentalo's own: New with `number` as the home phone already filled in.
  void AddContactWithNumber(const std::string& number);

  // Zentalo's own: the filter over the list. Shows only the contacts that
  // match `text` (every contact for an empty text), keeping the selection
  // on its contact while that stays shown; false when the filter's words
  // did not change. Numbers typed are read against the home line's `home`.
  bool SetFilterText(const std::string& text, const phone::PhoneRegion& home);
  bool FilterActive() const { return filter_ != nullptr && filter_->active(); }
  // The contacts shown and all contacts.
  std::size_t ShownContactCount() const { return filter_ != nullptr ? filter_->ShownCount() : 0; }
  std::size_t ContactCount() const { return filter_ != nullptr ? filter_->TotalCount() : 0; }

  static const zentalo::platform::MessageMapEntry<CAddressView> kMessageMap[];

 private:
  LRESULT OnSize(WPARAM, LPARAM lParam);
  LRESULT OnDestroy(WPARAM, LPARAM);
  LRESULT OnSetFocus(WPARAM, LPARAM);
  LRESULT OnAdd(WPARAM, LPARAM);
  LRESULT OnViewEdit(WPARAM, LPARAM);
  LRESULT OnDelete(WPARAM, LPARAM);
  LRESULT OnDeleteAll(WPARAM, LPARAM);
  LRESULT OnImport(WPARAM, LPARAM);
  LRESULT OnExport(WPARAM, LPARAM);
  LRESULT OnItemChanged(WPARAM, LPARAM);

  // CellTextSource.
  std::string_view CellText(int row, int columnId, std::uint32_t itemData, std::string& scratch) override;
  // ContactListActions.
  void MailTo(const std::string& address) override;
  void EditSelectedContact() override;
  // ContactCommandActions.
  bool EditInSheet(Person& person) override;
  bool AskYesNo(const std::string& question, bool yesIsDefault) override;
  void ShowMessage(const std::string& text) override;
  bool Ending() override;
  void Log(const std::string& line) override;
  bool SelectedRow(int& row, std::uint32_t& contactNumber) override;
  void ScrollToContact(std::uint32_t contactNumber) override;
  void ScrollToRow(int row) override;
  void ClearSelection() override;
  void ShowStatus(const std::string& text) override {
    if (showStatus_) showStatus_(text);
  }
  std::optional<std::string> AskImportFile() override;
  bool ReadImportFile(const std::string& path, std::string& bytes) override;
  const zentalo::CodePage& ImportCodePage() override { return zentalo::platform::TheSystemCodePage(); }
  const zentalo::CodePageDecoder& ImportCharsets() override { return zentalo::platform::TheSystemCodePage(); }
  bool FilteredCounts(std::size_t& shown, std::size_t& total) override;
  // ContactsObserver: the rows and their order follow the contacts.
  void OnContactsChanged(const ContactsChange& change) override;

  void RepaintList();
  LRESULT CellInfoFor(CellInfo& info) const;
  void SetUpColumns();

  SettingsStore& settings_;
  CompanionPeer& companion_;
  AddressDoc* document_ = nullptr;
  OwnCardWriter ownCard_;
  zentalo::platform::ScopedFont cellFont_;
  CContactListCtrl list_;
  // The filter's folding, shared by every filter text.
  const TextFold fold_;
  std::function<void()> selectionChanged_;
  std::function<void(const std::string&)> showStatus_;
  std::unique_ptr<ContactCommands> commands_;
  // Told of the document's changes before the view, so the rows follow it.
  std::unique_ptr<ContactFilter> filter_;
  // The one view lives as long as the program: its columns are set up
  // once, on the first contact file.
  bool columnsSetUp_ = false;
  bool ended_ = false;
};

}  // namespace zentalo::addressbook
