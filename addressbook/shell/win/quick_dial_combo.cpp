#include "addressbook/shell/win/quick_dial_combo.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "addressbook/shell/win/search_entry_order.h"
#include "common/dpi_scale.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_out.h"
#include "platform/screen_dpi.h"
#include "platform/text_buffer.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnControl;

namespace {

// Posted to the box by the thread that built its entries: wParam the
// load's number.
constexpr UINT kEntriesBuilt = WM_APP + 0x51;

}  // namespace

namespace {

// While the box is being created: its list is made a no-data list (it
// keeps a count of rows, no strings and no item data) before the list box
// reads its style.
HWND creatingBox = nullptr;

LRESULT CALLBACK MakeListNoData(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    wchar_t className[16] = L"";
    HWND window = reinterpret_cast<HWND>(wParam);
    if (create->lpcs->hwndParent == creatingBox &&
        GetClassNameW(window, className, static_cast<int>(std::size(className))) > 0 &&
        lstrcmpiW(className, L"ComboLBox") == 0) {
      SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | LBS_NODATA);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook runs for windows created on this thread; the box is the child
// created by CreateWindowEx itself, its list is the box's child.
LRESULT CALLBACK WatchBoxCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && creatingBox == nullptr) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    if (reinterpret_cast<INT_PTR>(create->lpcs->hMenu) == ID_SEARCH_BOX) {
      creatingBox = reinterpret_cast<HWND>(wParam);
      return CallNextHookEx(nullptr, code, wParam, lParam);
    }
  }
  return MakeListNoData(code, wParam, lParam);
}

}  // namespace

const MessageMapEntry<CQuickDialCombo> CQuickDialCombo::kMessageMap[] = {
    // The toolbar passes the box's own notifications back to it.
    OnControl<CQuickDialCombo>(ID_SEARCH_BOX, CBN_EDITCHANGE, &CQuickDialCombo::OnEditChange,
                               zentalo::platform::kReflectBase + WM_COMMAND),
    {WM_DESTROY, &CQuickDialCombo::OnDestroy},
    {WM_COMMAND, &CQuickDialCombo::OnListCommand},
    {WM_DRAWITEM, &CQuickDialCombo::OnDrawItem},
    // A sorted box's answers, from the entries.
    {CB_GETLBTEXTLEN, &CQuickDialCombo::OnGetTextLength},
    {CB_GETLBTEXT, &CQuickDialCombo::OnGetText},
    {CB_GETITEMDATA, &CQuickDialCombo::OnGetItemData},
    {CB_FINDSTRING, &CQuickDialCombo::OnFindString},
    {CB_SELECTSTRING, &CQuickDialCombo::OnSelectString},
    {CB_SETCURSEL, &CQuickDialCombo::OnSetCurSel},
    {kEntriesBuilt, &CQuickDialCombo::OnEntriesBuilt},
    {0, nullptr},
};

CQuickDialCombo::CQuickDialCombo(zentalo::addressbook::CompanionPeer& companion)
    : companion_(companion), input_(*this) {}

CQuickDialCombo::~CQuickDialCombo() {
  input_.Stop();
  Destroy();
}

bool CQuickDialCombo::Create(HWND toolbar, const RECT& rect) {
  // The list fills the slot to its bottom whatever the font's height; a
  // list of whole entries would leave a strip that nothing paints.
  // Owner-drawn without strings: the entries are drawn from the array.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL |
                      CBS_NOINTEGRALHEIGHT | CBS_OWNERDRAWFIXED;
  bool created = false;
  {
    zentalo::platform::ScopedHook hook(SetWindowsHookExW(WH_CBT, &WatchBoxCreation, nullptr, GetCurrentThreadId()));
    creatingBox = nullptr;
    created = CreateControl(WC_COMBOBOXA, "", style, 0, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, toolbar, ID_SEARCH_BOX);
    creatingBox = nullptr;
  }
  if (!created) return false;
  box().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
  // Looked up once: the input watch asks for them with every message.
  edit_ = zentalo::platform::Edit(box().EditWindow());
  list_ = zentalo::platform::ListBox(box().ListWindow());
  // A screen reader names the list by its window text.
  if (list_.hwnd() != nullptr) list_.SetText(kListName);
  input_.Start();
  ClickEdit();
  return true;
}

LRESULT CQuickDialCombo::OnDestroy(WPARAM wParam, LPARAM lParam) {
  input_.Stop();
  // Entries built for a load that will not be shown: the thread frees them.
  background_.Cancel();
  edit_ = zentalo::platform::Edit();
  list_ = zentalo::platform::ListBox();
  return Default(wParam, lParam);
}

void CQuickDialCombo::SetEditText(const std::string& text) { edit_.SetText(text); }

std::string CQuickDialCombo::EditText() const { return edit_.Text(); }

void CQuickDialCombo::ClickEdit() {
  HWND edit = EditWindow();
  if (edit == nullptr) return;
  PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
}

// The box's selection is its list's; asked of the list directly, since the
// input watch asks with every message to the box.
int CQuickDialCombo::SelectedEntry() const { return list_.hwnd() != nullptr ? list_.CurSel() : -1; }

std::uint32_t CQuickDialCombo::EntryContactIndex(int entry) const { return entries_.ContactIndex(entry); }

int CQuickDialCombo::EntryCount() const { return hwnd() != nullptr ? box().Count() : 0; }

std::string CQuickDialCombo::EntryText(int entry) const { return std::string(entries_.Text(entry)); }

// Loading --------------------------------------------------------------------

void CQuickDialCombo::LoadComboBox(const AddressDoc& document) {
  if (hwnd() == nullptr) return;
  ++loads_;
  SetBoxFont();
  if (background_.Pending()) {
    // The load still building stands for what the document held then: it
    // is done here, with its log line.
    background_.Cancel();
    companion_.Log("LoadComboBox");
  }
  ReplaceEntries(document.contacts());
  // A fresh list: whatever entry is selected next is news.
  input_.ForgetLastSelection();
  companion_.Log("LoadComboBox");
}

void CQuickDialCombo::ReloadComboBox(const AddressDoc& document, const ContactsChange& change) {
  if (hwnd() == nullptr) return;
  if (background_.Pending()) {
    LoadComboBox(document);
    return;
  }
  ++loads_;
  SetBoxFont();
  if (!ChangeEntries(document.contacts(), change)) ReplaceEntries(document.contacts());
  input_.ForgetLastSelection();
  companion_.Log("LoadComboBox");
}

void CQuickDialCombo::LoadComboBoxInBackground(const AddressDoc& document) {
  if (hwnd() == nullptr) return;
  if (document.contacts().size() < kBackgroundLoadFrom || list_.hwnd() == nullptr) {
    LoadComboBox(document);
    return;
  }
  ++loads_;
  SetBoxFont();
  const LCID locale = list_.Locale();
  if (!collation_ || collation_->locale() != locale) collation_ = std::make_unique<ListBoxCollation>(locale);
  // Until the entries come, the box is empty.
  entries_.Clear();
  builtContacts_ = 0;
  ShowEntryCount();
  // The entries' texts are written here, the document may change once
  // this returns; the thread only puts them in order. Building them costs
  // less than copying every contact for the thread would.
  SearchEntryList built;
  built.Build(document.contacts());
  if (!background_.Start(std::move(built), document.contacts().size(), *collation_, hwnd(), kEntriesBuilt, loads_)) {
    LoadComboBox(document);
  }
}

LRESULT CQuickDialCombo::OnEntriesBuilt(WPARAM wParam, LPARAM) {
  std::optional<BackgroundEntryOrder::Sorted> sorted = background_.Take(static_cast<std::uint64_t>(wParam));
  if (!sorted) return 0;
  entries_ = std::move(sorted->entries);
  builtContacts_ = sorted->contactCount;
  ShowEntryCount();
  input_.ForgetLastSelection();
  companion_.Log("LoadComboBox");
  return 0;
}

void CQuickDialCombo::SetBoxFont() {
  zentalo::platform::FontRequest description;
  description.height = zentalo::platform::ScaleToScreen(kFontHeight);
  const bool designDpi = zentalo::platform::ScreenDpi() == zentalo::kDesignDpi;
  description.face = designDpi ? kFontFace : kScalableFontFace;
  // Names, kinds and numbers stand in columns only in a fixed-pitch font,
  // so a stand-in for a missing face must be one too.
  description.pitchAndFamily = FIXED_PITCH | FF_MODERN;
  zentalo::platform::ScopedFont font(zentalo::platform::CreateFontFor(description));
  box().SetFont(font.get(), true);
  // The box uses the new font now; the previous one can go.
  font_ = std::move(font);
  // Rows as high as a list of strings makes them in this font.
  if (list_.hwnd() != nullptr) {
    zentalo::platform::WindowDc dc(list_.hwnd());
    zentalo::platform::SelectedObject selected(dc.get(), font_.get());
    const int height = zentalo::platform::FontCharacterHeight(dc.get());
    if (height > 0) SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, height);
  }
}

void CQuickDialCombo::ReplaceEntries(const std::vector<Person>& contacts) {
  if (list_.hwnd() == nullptr) return;
  const LCID locale = list_.Locale();
  if (!collation_ || collation_->locale() != locale) collation_ = std::make_unique<ListBoxCollation>(locale);
  if (!sorter_) sorter_ = std::make_unique<ListBoxSorter>();
  // Zentalo's own: the previous entries' memory holds the new ones; the
  // order's too.
  std::vector<std::uint32_t> order = entries_.TakeOrder();
  entries_.Build(contacts);
  sorter_->Sort(entries_, *collation_, order);
  entries_.SetOrder(std::move(order));
  builtContacts_ = contacts.size();
  ShowEntryCount();
}

bool CQuickDialCombo::ChangeEntries(const std::vector<Person>& contacts, const ContactsChange& change) {
  if (list_.hwnd() == nullptr || !collation_ || collation_->locale() != list_.Locale()) return false;
  const std::size_t number = change.contactNumber;
  const bool added = change.kind == ContactsChange::Kind::kAdded;
  std::size_t expected = builtContacts_;
  if (added) expected += change.count;
  if (change.kind == ContactsChange::Kind::kRemoved) --expected;
  // Only a change of a few contacts to the contacts the entries came from.
  if (change.kind == ContactsChange::Kind::kAllReplaced || builtContacts_ == 0 || number == 0 ||
      contacts.size() != expected || number > std::max(contacts.size(), builtContacts_) ||
      (added && number != builtContacts_ + 1)) {
    return false;
  }
  // Entries of earlier changes stay built, unused: past as many as are in
  // use, everything is built anew and packed.
  if (entries_.UnusedCount() > static_cast<std::size_t>(entries_.Count())) return false;
  const auto index = static_cast<std::uint32_t>(number - 1);
  if (!added) entries_.RemoveContact(index, change.kind == ContactsChange::Kind::kRemoved);
  if (change.kind != ContactsChange::Kind::kRemoved) {
    const std::uint32_t last = added ? index + change.count : index + 1;
    const std::size_t firstBuilt = entries_.BuiltCount();
    for (std::uint32_t contact = index; contact < last; ++contact) entries_.AppendBuilt(contacts[contact], contact);
    InsertInListBoxOrder(entries_, firstBuilt, *collation_);
  }
  builtContacts_ = contacts.size();
  ShowEntryCount();
  return true;
}

void CQuickDialCombo::ShowEntryCount() {
  box().SetRedraw(false);
  box().ResetContent();
  // The list keeps only the number of rows; they are drawn from entries_.
  if (SendMessageW(list_.hwnd(), LB_SETCOUNT, static_cast<WPARAM>(entries_.Count()), 0) == LB_ERR) {
    // A list that kept its strings after all: one blank row per entry.
    list_.InitStorage(static_cast<std::size_t>(entries_.Count()), 0);
    for (int i = 0; i < entries_.Count(); ++i) {
      if (SendMessageW(list_.hwnd(), LB_ADDSTRING, 0, i) < 0) break;
    }
  }
  box().SetRedraw(true);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Drawing --------------------------------------------------------------------

LRESULT CQuickDialCombo::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr || item->hwndItem != list_.hwnd()) return Default(wParam, lParam);
  if (item->itemAction == ODA_FOCUS) {
    DrawFocusRect(item->hDC, &item->rcItem);
    return TRUE;
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const COLORREF oldText = SetTextColor(
      item->hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBack = SetBkColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::string_view text = entries_.Text(static_cast<int>(item->itemID));
  // Where a list of strings puts its text: one pixel in, at the row's top.
  zentalo::platform::DrawTextLine(item->hDC, item->rcItem.left + 1, item->rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                                  item->rcItem, text);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
  SetTextColor(item->hDC, oldText);
  SetBkColor(item->hDC, oldBack);
  return TRUE;
}

// A sorted box's answers ------------------------------------------------------

LRESULT CQuickDialCombo::OnGetTextLength(WPARAM wParam, LPARAM) {
  const int entry = static_cast<int>(wParam);
  if (entry < 0 || entry >= entries_.Count()) return CB_ERR;
  // A Unicode box counts UTF-16 units.
  return static_cast<LRESULT>(zentalo::platform::WideLength(entries_.Text(entry)));
}

LRESULT CQuickDialCombo::OnGetText(WPARAM wParam, LPARAM lParam) {
  const int entry = static_cast<int>(wParam);
  if (entry < 0 || entry >= entries_.Count() || lParam == 0) return CB_ERR;
  // As the box does: the caller's buffer holds the text and its end, as
  // many units as CB_GETLBTEXTLEN said and one.
  const std::string_view text = entries_.Text(entry);
  return static_cast<LRESULT>(zentalo::platform::CopyToWideBuffer(text, reinterpret_cast<wchar_t*>(lParam),
                                                                   zentalo::platform::WideLength(text) + 1));
}

LRESULT CQuickDialCombo::OnGetItemData(WPARAM wParam, LPARAM) {
  const int entry = static_cast<int>(wParam);
  if (entry < 0 || entry >= entries_.Count()) return CB_ERR;
  return static_cast<LRESULT>(entries_.ContactIndex(entry));
}

LRESULT CQuickDialCombo::OnFindString(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return CB_ERR;
  const int found =
      FindEntry(zentalo::platform::TextOfWide(reinterpret_cast<const wchar_t*>(lParam)), static_cast<int>(wParam));
  return found >= 0 ? found : CB_ERR;
}

LRESULT CQuickDialCombo::OnSelectString(WPARAM wParam, LPARAM lParam) {
  const LRESULT found = OnFindString(wParam, lParam);
  if (found != CB_ERR) {
    ShowEntry(static_cast<int>(found), static_cast<int>(found));
    SelectEditTextWhileFocused();
  }
  return found;
}

LRESULT CQuickDialCombo::OnSetCurSel(WPARAM wParam, LPARAM) {
  const int entry = static_cast<int>(wParam);
  if (entry < 0 || entry >= entries_.Count()) {
    SelectInList(-1);
    settingEditText_ = true;
    SetEditText("");
    settingEditText_ = false;
    SelectInList(-1);
    return CB_ERR;
  }
  ShowEntry(entry, entry);
  SelectEditTextWhileFocused();
  return entry;
}

LRESULT CQuickDialCombo::OnListCommand(WPARAM wParam, LPARAM lParam) {
  if (list_.hwnd() == nullptr || reinterpret_cast<HWND>(lParam) != list_.hwnd() || HIWORD(wParam) != LBN_SELCHANGE) {
    return Default(wParam, lParam);
  }
  // The box tells its owner and copies the entry into the edit field, as
  // far as it knows it: the text comes from the entries.
  const int top = static_cast<int>(SendMessageW(list_.hwnd(), LB_GETTOPINDEX, 0, 0));
  const LRESULT result = Default(wParam, lParam);
  const int selected = SelectedEntry();
  if (selected >= 0) {
    ShowEntry(selected, top);
    SelectEditTextWhileFocused();
  }
  return result;
}

int CQuickDialCombo::FindEntry(const std::string& prefix, int start) const {
  return collation_ ? entries_.FindPrefix(prefix, start, *collation_) : -1;
}

// Searching ------------------------------------------------------------------

LRESULT CQuickDialCombo::OnEditChange(WPARAM, LPARAM) {
  if (settingEditText_) return 0;
  // The box copied a chosen entry into the edit field: it stays chosen.
  const std::string text = EditText();
  const int selected = SelectedEntry();
  if (selected >= 0 && EntryText(selected) == text) return 0;
  // The user typed: the first entry in list order that begins with the
  // text, in any case, is selected, and the text stays as typed; the list
  // shows it at its top, as the box does. (A simple combo box does not
  // follow the typing by itself everywhere.)
  const int found = text.empty() ? -1 : FindEntry(text, -1);
  if (list_.hwnd() != nullptr) SendMessageW(list_.hwnd(), LB_SETTOPINDEX, found < 0 ? 0 : found, 0);
  SelectInList(found);
  return 0;
}

void CQuickDialCombo::SelectInList(int entry) {
  // Through the list: the combo box's own selection would rewrite the
  // edit field.
  if (list_.hwnd() != nullptr) list_.SetCurSel(entry);
}

void CQuickDialCombo::ShowEntry(int entry, int top) {
  settingEditText_ = true;
  SetEditText(EntryText(entry));
  settingEditText_ = false;
  // The box searches its list for a new edit text itself, without finding
  // anything in a list without strings: the rows stay where they were.
  if (list_.hwnd() != nullptr) SendMessageW(list_.hwnd(), LB_SETTOPINDEX, top < 0 ? 0 : top, 0);
  SelectInList(entry);
}

void CQuickDialCombo::SelectEditTextWhileFocused() {
  // As the box does with an entry it copies: the next letter typed
  // replaces it.
  HWND focus = GetFocus();
  if (focus != nullptr && (focus == hwnd() || focus == EditWindow() || focus == ListWindow())) {
    edit_.SelectAll();
  }
}

void CQuickDialCombo::TakeEntry(int entry) { ShowEntry(entry, FindEntry(EntryText(entry), -1)); }

// Dialing --------------------------------------------------------------------

void CQuickDialCombo::DialSelectedEntry() {
  const int selected = SelectedEntry();
  if (selected < 0) return;
  if (EditText().find("]:") == std::string::npos) TakeEntry(selected);
  const std::optional<std::string> number = NumberFromEditText(EditText());
  if (number) companion_.Dial(*number);
}

}  // namespace zentalo::addressbook
