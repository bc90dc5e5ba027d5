#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/contacts/companion_peer.h"
#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/search_entry_list.h"
#include "addressbook/shell/win/background_entry_order.h"
#include "addressbook/shell/win/quick_dial_input.h"
#include "addressbook/store/address_doc.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/scoped_handle.h"
#include "platform/window.h"

namespace zentalo::addressbook {

class ListBoxCollation;
class ListBoxSorter;

// The quick-dial search box in the toolbar: an always-open combo box
// listing every number of every contact under several spellings of the
// contact's name, in a fixed-pitch font, in the order of a sorted box.
// Typing the start of a name selects the first entry that begins with it;
// Enter, a double click or a call button dials the selected entry through
// the companion.
//
// Zentalo's own: the entries live in one array sorted once, and the box's
// list holds no strings, only their count (a no-data, owner-drawn list
// that draws the rows on screen from the array). The box answers
// CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT,
// CB_GETITEMDATA, CB_FINDSTRING and CB_SELECTSTRING as a sorted combo box
// does, from the array.
class CQuickDialCombo : public zentalo::platform::MessageMapped<CQuickDialCombo> {
 public:
  // 12 pixels at 96 DPI. "Courier" is a bitmap font of a few fixed sizes;
  // on a screen of more DPI its outline twin scales with the rest.
  static constexpr int kFontHeight = 12;
  static constexpr char kFontFace[] = "Courier";
  static constexpr char kScalableFontFace[] = "Courier New";

  // `companion` dials the entries and hears the log line of each load.
  explicit CQuickDialCombo(zentalo::addressbook::CompanionPeer& companion);
  ~CQuickDialCombo() override;

  // Creates the box as a child of `toolbar` in `rect` with the search box's
  // id, and clicks it once, as the user would, when it is created.
  bool Create(HWND toolbar, const RECT& rect);
  HWND EditWindow() const { return edit_.hwnd(); }
  HWND ListWindow() const { return list_.hwnd(); }
  void SetEditText(const std::string& text);
  std::string EditText() const;
  // Posts a left-button press and release at the edit field's top-left
  // corner, handled after whatever runs now.
  void ClickEdit();

  // Rebuilds the box from the document's contacts: a new "Courier" font of
  // height 12 (the previous one released), every search entry with its
  // contact index as item data, and the log line "LoadComboBox". Called when
  // the contact list is first shown and after every command that changes
  // the contacts.
  void LoadComboBox(const AddressDoc& document);
  // The same after a change of the document's contacts. Zentalo's own:
  // after one contact was added, changed or removed only that contact's
  // entries are built and placed anew, the others stay where they are.
  void ReloadComboBox(const AddressDoc& document, const ContactsChange& change);
  // The load at start. Zentalo's own: an address book of many contacts
  // has its entries built and sorted on a thread of their own while the
  // contact list loads and paints; the box takes them, and writes the log
  // line, when they are ready. A load or a change before then builds them
  // here instead, and the thread's are not used. A smaller address book is
  // loaded at once, as LoadComboBox does.
  void LoadComboBoxInBackground(const AddressDoc& document);
  static constexpr std::size_t kBackgroundLoadFrom = 20000;
  // Entries are being built on their own thread.
  bool LoadPending() const { return background_.Pending(); }

  // Dials the selected entry through the companion, the number taken from
  // the edit field after its "]:". A typed prefix is first replaced by the
  // entry it selected, as a combo box takes its highlighted entry on Enter.
  // Nothing happens without a selected entry or a number.
  void DialSelectedEntry();

  // The selected entry's index in list order, or -1.
  int SelectedEntry() const;
  std::uint32_t EntryContactIndex(int entry) const;
  int EntryCount() const;
  std::string EntryText(int entry) const;

  // Called with the contact index of an entry newly selected in the box
  // (the main window scrolls the contact list to that contact).
  void SetContactSelectedHandler(std::function<void(std::uint32_t contactIndex)> handler) {
    input_.SetContactSelectedHandler(std::move(handler));
  }
  // Start-up: no entry has been seen selected yet.
  void ForgetLastSelection() { input_.ForgetLastSelection(); }

  // The list's accessible name: its window text, which a screen reader
  // reads (a list box shows none of it).
  static constexpr char kListName[] = "Quick dial entries";

  static const zentalo::platform::MessageMapEntry<CQuickDialCombo> kMessageMap[];

 private:
  LRESULT OnEditChange(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);
  LRESULT OnListCommand(WPARAM, LPARAM);
  LRESULT OnDrawItem(WPARAM, LPARAM);
  LRESULT OnGetTextLength(WPARAM, LPARAM);
  LRESULT OnGetText(WPARAM, LPARAM);
  LRESULT OnGetItemData(WPARAM, LPARAM);
  LRESULT OnFindString(WPARAM, LPARAM);
  LRESULT OnSelectString(WPARAM, LPARAM);
  LRESULT OnSetCurSel(WPARAM, LPARAM);
  LRESULT OnEntriesBuilt(WPARAM, LPARAM);

  // A new font for the box, rows as high as it makes them.
  void SetBoxFont();
  // Empties the box and shows the contacts' entries in the box's own order.
  void ReplaceEntries(const std::vector<Person>& contacts);
  // Changes the entries of the contacts `change` names; false when the
  // entries must be built anew instead.
  bool ChangeEntries(const std::vector<Person>& contacts, const ContactsChange& change);
  // Shows the entries' count in the list, empty and unselected.
  void ShowEntryCount();
  // The first entry after `start` beginning with `prefix`, or -1.
  int FindEntry(const std::string& prefix, int start) const;
  // Selects `entry` in the list without touching the edit field.
  void SelectInList(int entry);
  // Shows `entry`'s text in the edit field and keeps it selected, with
  // `top` the list's first row.
  void ShowEntry(int entry, int top);
  // Shows `entry`'s text in the edit field and keeps it selected.
  void TakeEntry(int entry);
  // Selects the whole edit text while the box has the focus.
  void SelectEditTextWhileFocused();

  zentalo::addressbook::CompanionPeer& companion_;
  zentalo::platform::ScopedFont font_;
  zentalo::platform::ComboBox box() const { return zentalo::platform::ComboBox(hwnd()); }

  // The box's edit field and list, while the box exists.
  zentalo::platform::Edit edit_;
  zentalo::platform::ListBox list_;
  QuickDialInput input_;
  // The box itself is writing the edit field: not the user typing.
  bool settingEditText_ = false;
  SearchEntryList entries_;
  // How many contacts the entries were built from.
  std::size_t builtContacts_ = 0;
  // The entries of a large address book's start, sorted on their own thread.
  BackgroundEntryOrder background_;
  std::uint64_t loads_ = 0;
  // Made at the first load and kept: its table costs some milliseconds.
  std::unique_ptr<ListBoxCollation> collation_;
  // Kept with its working room: a rebuild of all sorts half a million entries.
  std::unique_ptr<ListBoxSorter> sorter_;
};

}  // namespace zentalo::addressbook
