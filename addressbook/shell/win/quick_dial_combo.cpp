#include "addressbook/shell/win/quick_dial_combo.h"

#include <commctrl.h>

#include "addressbook/shell/win/search_entry_order.h"
#include "common/dpi_scale.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnControl;

const MessageMapEntry<CQuickDialCombo> CQuickDialCombo::kMessageMap[] = {
    // The toolbar passes the box's own notifications back to it.
    OnControl<CQuickDialCombo>(ID_SEARCH_BOX, CBN_EDITCHANGE, &CQuickDialCombo::OnEditChange,
                               zentalo::platform::kReflectBase + WM_COMMAND),
    {WM_DESTROY, &CQuickDialCombo::OnDestroy},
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
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT |
                      CBS_NOINTEGRALHEIGHT;
  if (!CreateControl(WC_COMBOBOXA, "", style, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     toolbar, ID_SEARCH_BOX)) {
    return false;
  }
  box().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
  // Looked up once: the input watch asks for them with every message.
  edit_ = zentalo::platform::Edit(box().EditWindow());
  list_ = zentalo::platform::ListBox(box().ListWindow());
  input_.Start();
  ClickEdit();
  return true;
}

LRESULT CQuickDialCombo::OnDestroy(WPARAM wParam, LPARAM lParam) {
  input_.Stop();
  edit_ = zentalo::platform::Edit();
  list_ = zentalo::platform::ListBox();
  return Default(wParam, lParam);
}

void CQuickDialCombo::SetEditText(const std::string& text) { edit_.SetText(text); }

std::string CQuickDialCombo::EditText() const { return edit_.Text(); }

void CQuickDialCombo::ClickEdit() {
  HWND edit = EditWindow();
  if (edit == nullptr) return;
  PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
}

// The box's selection and item data are its list's; asked of the list
// directly, since the input watch asks with every message to the box.
int CQuickDialCombo::SelectedEntry() const { return list_.hwnd() != nullptr ? list_.CurSel() : -1; }

std::uint32_t CQuickDialCombo::EntryContactIndex(int entry) const {
  return list_.hwnd() != nullptr ? static_cast<std::uint32_t>(list_.ItemData(entry)) : 0;
}

int CQuickDialCombo::EntryCount() const { return hwnd() != nullptr ? box().Count() : 0; }

std::string CQuickDialCombo::EntryText(int entry) const { return box().ItemText(entry); }

// Loading --------------------------------------------------------------------

void CQuickDialCombo::LoadComboBox(const AddressDoc& document) {
  if (hwnd() == nullptr) return;
  LOGFONTA description{};
  description.lfHeight = zentalo::platform::ScaleToScreen(kFontHeight);
  const bool designDpi = zentalo::platform::ScreenDpi() == zentalo::kDesignDpi;
  lstrcpynA(description.lfFaceName, designDpi ? kFontFace : kScalableFontFace, LF_FACESIZE);
  // Names, kinds and numbers stand in columns only in a fixed-pitch font,
  // so a stand-in for a missing face must be one too.
  description.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  zentalo::platform::ScopedFont font(CreateFontIndirectA(&description));
  box().SetFont(font.get(), true);
  // The box uses the new font now; the previous one can go.
  font_ = std::move(font);

  ReplaceEntries(BuildSearchEntries(document.contacts()));
  // A fresh list: whatever entry is selected next is news.
  input_.ForgetLastSelection();
  companion_.Log("LoadComboBox");
}

void CQuickDialCombo::ReplaceEntries(const std::vector<SearchEntry>& entries) {
  if (list_.hwnd() == nullptr) return;
  box().SetRedraw(false);
  // A list box tells its owner of every entry with item data it deletes;
  // a hundred thousand such messages through the box's window procedure
  // cost seconds, so the old entries lose their item data first.
  const int old = list_.Count();
  for (int i = 0; i < old; ++i) list_.SetItemData(i, 0);
  box().ResetContent();
  std::size_t bytes = 0;
  for (const SearchEntry& entry : entries) bytes += entry.text.size() + 1;
  list_.InitStorage(entries.size(), bytes);
  // Each entry goes at the end of the list, which is where the sorted box
  // would put it: the box keeps its own order without searching for it.
  // Straight to the box's list: each message through this object's window
  // procedure would cost a look-up of the object.
  for (const std::uint32_t i : SortedListBoxOrder(entries, list_.Locale())) {
    const int at = list_.InsertString(-1, entries[i].text);
    if (at < 0) break;  // out of memory: the box keeps what it took
    list_.SetItemData(at, entries[i].contactIndex);
  }
  box().SetRedraw(true);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Searching ------------------------------------------------------------------

LRESULT CQuickDialCombo::OnEditChange(WPARAM, LPARAM) {
  if (settingEditText_) return 0;
  // The box copied a chosen entry into the edit field: it stays chosen.
  const std::string text = EditText();
  const int selected = SelectedEntry();
  if (selected >= 0 && EntryText(selected) == text) return 0;
  // The user typed: the first entry in list order that begins with the
  // text, in any case, is selected, and the text stays as typed. (A simple
  // combo box does not follow the typing by itself everywhere.)
  SelectInList(text.empty() ? -1 : box().FindPrefix(text));
  return 0;
}

void CQuickDialCombo::SelectInList(int entry) {
  // Through the list: the combo box's own selection would rewrite the
  // edit field with the entry's text.
  if (list_.hwnd() != nullptr) list_.SetCurSel(entry);
}

void CQuickDialCombo::TakeEntry(int entry) {
  settingEditText_ = true;
  SetEditText(EntryText(entry));
  settingEditText_ = false;
  SelectInList(entry);
}

// Dialing --------------------------------------------------------------------

void CQuickDialCombo::DialSelectedEntry() {
  const int selected = SelectedEntry();
  if (selected < 0) return;
  if (EditText().find("]:") == std::string::npos) TakeEntry(selected);
  const std::optional<std::string> number = NumberFromEditText(EditText());
  if (number) companion_.Dial(*number);
}

}  // namespace zentalo::addressbook
