#include "addressbook/shell/win/quick_dial_combo.h"

#include <commctrl.h>

#include "addressbook/shell/win/log_to_companion.h"
#include "addressbook/shell/win/search_entry_order.h"
#include "common/dpi_scale.h"
#include "common/win/command_channel.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnControl;

namespace {
// The edit field of a combo box has this id.
constexpr int kComboEditId = 1001;
}  // namespace

const MessageMapEntry<CQuickDialCombo> CQuickDialCombo::kMessageMap[] = {
    // The toolbar passes the box's own notifications back to it.
    OnControl<CQuickDialCombo>(ID_SEARCH_BOX, CBN_EDITCHANGE, &CQuickDialCombo::OnEditChange,
                               zentalo::platform::kReflectBase + WM_COMMAND),
    {WM_DESTROY, &CQuickDialCombo::OnDestroy},
    {0, nullptr},
};

CQuickDialCombo::CQuickDialCombo() : input_(*this) {}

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
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // Looked up once: the input watch asks for them with every message.
  edit_ = GetDlgItem(hwnd(), kComboEditId);
  if (edit_ == nullptr) edit_ = FindWindowExA(hwnd(), nullptr, "Edit", nullptr);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  list_ = GetComboBoxInfo(hwnd(), &info) ? info.hwndList : nullptr;
  input_.Start();
  ClickEdit();
  return true;
}

LRESULT CQuickDialCombo::OnDestroy(WPARAM wParam, LPARAM lParam) {
  input_.Stop();
  edit_ = nullptr;
  list_ = nullptr;
  return Default(wParam, lParam);
}

void CQuickDialCombo::SetEditText(const std::string& text) { SetWindowTextA(EditWindow(), text.c_str()); }

std::string CQuickDialCombo::EditText() const {
  HWND edit = EditWindow();
  const int length = GetWindowTextLengthA(edit);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

void CQuickDialCombo::ClickEdit() {
  HWND edit = EditWindow();
  if (edit == nullptr) return;
  PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
}

// The box's selection and item data are its list's; asked of the list
// directly, since the input watch asks with every message to the box.
int CQuickDialCombo::SelectedEntry() const {
  if (list_ == nullptr) return -1;
  return static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
}

std::uint32_t CQuickDialCombo::EntryContactIndex(int entry) const {
  if (list_ == nullptr) return 0;
  return static_cast<std::uint32_t>(SendMessageA(list_, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
}

int CQuickDialCombo::EntryCount() const {
  if (hwnd() == nullptr) return 0;
  return static_cast<int>(SendMessageA(hwnd(), CB_GETCOUNT, 0, 0));
}

std::string CQuickDialCombo::EntryText(int entry) const {
  const LRESULT length = SendMessageA(hwnd(), CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0);
  if (length == CB_ERR) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT read =
      SendMessageA(hwnd(), CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text.data()));
  text.resize(read == CB_ERR ? 0 : static_cast<std::size_t>(read));
  return text;
}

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
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  // The box uses the new font now; the previous one can go.
  font_ = std::move(font);

  ReplaceEntries(BuildSearchEntries(document.contacts()));
  // A fresh list: whatever entry is selected next is news.
  input_.ForgetLastSelection();
  LogToCompanion("LoadComboBox");
}

void CQuickDialCombo::ReplaceEntries(const std::vector<SearchEntry>& entries) {
  HWND list = ListWindow();
  if (list == nullptr) return;
  SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
  // A list box tells its owner of every entry with item data it deletes;
  // a hundred thousand such messages through the box's window procedure
  // cost seconds, so the old entries lose their item data first.
  const int old = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < old; ++i) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  SendMessageA(hwnd(), CB_RESETCONTENT, 0, 0);
  std::size_t bytes = 0;
  for (const SearchEntry& entry : entries) bytes += entry.text.size() + 1;
  SendMessageA(list, LB_INITSTORAGE, entries.size(), static_cast<LPARAM>(bytes));
  // Each entry goes at the end of the list, which is where the sorted box
  // would put it: the box keeps its own order without searching for it.
  // Straight to the box's list: each message through this object's window
  // procedure would cost a look-up of the object.
  const LCID locale = static_cast<LCID>(SendMessageA(list, LB_GETLOCALE, 0, 0));
  for (const std::uint32_t i : SortedListBoxOrder(entries, locale)) {
    const LRESULT at = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(entries[i].text.c_str()));
    if (at < 0) break;  // out of memory: the box keeps what it took
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), entries[i].contactIndex);
  }
  SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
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
  const int first = text.empty() ? -1
                                 : static_cast<int>(SendMessageA(hwnd(), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                 reinterpret_cast<LPARAM>(text.c_str())));
  SelectInList(first < 0 ? -1 : first);
  return 0;
}

void CQuickDialCombo::SelectInList(int entry) {
  // Through the list: the combo box's own selection would rewrite the
  // edit field with the entry's text.
  if (HWND list = ListWindow()) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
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
  if (!number) return;
  // Refused rather than cut: a cut number calls somebody else.
  const std::optional<std::string> command = BuildDialCommandText(*number);
  if (command) zentalo::SendCommand(zentalo::FindCallStatusWindow(), *command);
}

}  // namespace zentalo::addressbook
