/*
 * Shows the document's contacts in a child list window and keeps its rows in step with them. Each
 * row carries a contact number, one more than the contact's index, and cell text is looked up
 * through it when the list asks, so rows hold no copy of the fields. OnInitialUpdate binds a
 * document, registering the filter and then the view as observers; later changes arrive through
 * OnContactsChanged, which adjusts the rows, refilters and re-sorts where needed. Menu commands go
 * to the ContactCommands object, which gets the view as its actions for dialogs, selection and
 * scrolling. Create has to come before OnInitialUpdate, which already fills the list.
 */
#include "addressbook/contacts/win/address_view.h"

#include "addressbook/contacts/contact_columns.h"
#include "addressbook/contacts/win/person_prop_sheet.h"
#include "platform/gdi/font.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

namespace {

constexpr COLORREF kEmailColour = RGB(0, 0, 255);
constexpr int kReservedRows = 100;
// After every change the rows are sorted by the columns shown second to
// fourth, the first of them most significant.
constexpr int kResortPositions[] = {1, 2, 3};
constexpr int kRowHeight = 17;  // at 96 DPI
constexpr int kMargin = 2;

std::string ProgramTitle() { return zentalo::platform::LoadResourceString(IDR_MAINFRAME); }

HFONT CreatePointFont(int tenthsOfPoint, const char* face) {
  const int height = [&] {
    const zentalo::platform::WindowDc screen(nullptr);
    // Negative, so that GDI takes it as character height without internal leading. Tenths of a
    // point over 720 gives inches: 90 at 96 DPI is 90 * 96 / 720 = 12, so the height is -12.
    return -MulDiv(tenthsOfPoint, GetDeviceCaps(screen.get(), LOGPIXELSY), 720);
  }();
  zentalo::platform::FontRequest font;
  font.height = height;
  font.face = face;
  font.charSet = DEFAULT_CHARSET;
  return zentalo::platform::CreateFontFor(font);
}

// The rows of `count` contacts from `first` on: their numbers.
std::vector<std::uint32_t> ContactNumbers(std::uint32_t first, std::uint32_t count) {
  // First 6 and count 3 give 6, 7, 8; a count of 0 gives an empty list.
  std::vector<std::uint32_t> numbers(count);
  for (std::uint32_t i = 0; i < count; ++i) numbers[i] = first + i;
  return numbers;
}

}  // namespace

const zentalo::platform::MessageMapEntry<CAddressView> CAddressView::kMessageMap[] = {
    {WM_SIZE, &CAddressView::OnSize},
    {WM_DESTROY, &CAddressView::OnDestroy},
    {WM_SETFOCUS, &CAddressView::OnSetFocus},
    zentalo::platform::OnCommandId<CAddressView>(ID_FILE_NEW, &CAddressView::OnAdd),
    zentalo::platform::OnCommandId<CAddressView>(ID_CONTACT_EDIT, &CAddressView::OnViewEdit),
    zentalo::platform::OnCommandId<CAddressView>(ID_CONTACT_DELETE, &CAddressView::OnDelete),
    zentalo::platform::OnCommandId<CAddressView>(ID_CONTACT_DELETE_ALL, &CAddressView::OnDeleteAll),
    zentalo::platform::OnCommandId<CAddressView>(ID_CONTACT_IMPORT, &CAddressView::OnImport),
    zentalo::platform::OnCommandId<CAddressView>(ID_CONTACT_EXPORT, &CAddressView::OnExport),
    zentalo::platform::OnNotify<CAddressView>(ID_CONTACT_LIST, LVN_ITEMCHANGED, &CAddressView::OnItemChanged),
    {0, nullptr},
};

CAddressView::CAddressView(SettingsStore& settings, zentalo::addressbook::CompanionPeer& companion)
    : settings_(settings), companion_(companion), cellFont_(CreatePointFont(90, "Times New Roman")), list_(*this) {}

CAddressView::~CAddressView() {
  // The document holds plain pointers to the view and its filter, so both are taken out before
  // either dies; the document must therefore still exist here. Destroy comes while the members are
  // alive, because OnDestroy uses list_ and settings_.
  if (document_ != nullptr) {
    document_->RemoveObserver(this);
    document_->RemoveObserver(filter_.get());
  }
  Destroy();
}

bool CAddressView::Create(HWND frame, int id) {
  if (!zentalo::platform::Window::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 100, 100,
                                         frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)))) {
    return false;
  }
  const RECT rect{7, 7, 257, 136};
  // The rectangle is a starting size; OnSize fits the list to the view on the next WM_SIZE.
  if (!list_.Create(hwnd(), ID_CONTACT_LIST, rect)) return false;
  list_.SetCellTextSource(this);
  return true;
}

void CAddressView::OnInitialUpdate(AddressDoc& document) {
  if (document_ != &document) {
    if (document_ != nullptr) {
      document_->RemoveObserver(this);
      document_->RemoveObserver(filter_.get());
    }
    // The list may still point at the old filter, which the assignment to filter_ below destroys,
    // so it has to let go first.
    list_.SetRowFilter(nullptr);
    commands_ = std::make_unique<ContactCommands>(document, static_cast<ContactCommandActions&>(*this));
    filter_ = std::make_unique<ContactFilter>(document, fold_);
    // The filter is registered ahead of the view because OnContactsChanged relies on it having
    // taken the change already.
    document.AddObserver(filter_.get());
    document.AddObserver(this);
  }
  document_ = &document;
  OnUpdate();
  // Columns and the first sort are set up once per view; a later call, even with another document,
  // keeps the columns as they are.
  if (columnsSetUp_) return;
  columnsSetUp_ = true;
  SetUpColumns();
  ResortRows();
}

void CAddressView::OnContactsChanged(const ContactsChange& change) {
  // A few rows are put in their places when the rows are in the order a
  // re-sort would give; otherwise they are sorted anew.
  switch (change.kind) {
    case ContactsChange::Kind::kAdded:
      if (change.contactNumber != 0) list_.InsertRows(ContactNumbers(change.contactNumber, change.count));
      break;
    case ContactsChange::Kind::kChanged:
      list_.RowChanged(change.contactNumber);
      break;
    case ContactsChange::Kind::kRemoved:
      // Numbers are positions in the document's contacts, so the rows after the removed one must
      // move down too: when contact 3 of 5 goes, the old 4 and 5 become 3 and 4.
      list_.RemoveAndRenumber(change.contactNumber);
      break;
    case ContactsChange::Kind::kAllReplaced:
      OnUpdate();
      break;
  }
  // The filter has taken the change already: its answers may differ.
  if (FilterActive()) list_.Refilter();
  if (list_.TotalRowCount() > 0 && !InResortOrder()) ResortRows();
  RepaintList();
}

// Compares the start of the list's sort order with the levels ResortRows would produce. Further
// levels behind them don't matter, but a different leading column, or too few levels, gives false,
// and OnContactsChanged then sorts anew.
bool CAddressView::InResortOrder() const {
  const std::vector<RowModel::SortLevel>& order = list_.rowOrder();
  std::size_t level = 0;
  for (int position : kResortPositions) {
    if (!list_.SortsColumnAt(position)) continue;  // a re-sort skips it too
    const RowModel::SortLevel wanted = list_.LevelAt(position, true);
    if (level >= order.size() || !(order[level] == wanted)) return false;
    ++level;
  }
  return true;
}

void CAddressView::SetUpColumns() {
  ColumnLayout& layout = list_.NewColumnLayout();
  std::vector<int> ids;
  for (const ContactColumn& column : ContactColumns()) {
    layout.DefineColumn(column.id, std::string(column.caption), std::nullopt, kColumnAlignLeft, column.width,
                        column.flags, -1, std::nullopt);
    ids.push_back(column.id);
  }
  layout.SetShownColumns(ids);
  // Loaded after the default columns are defined and shown, so the saved layout is applied on top
  // of them; OnDestroy saves to the same section.
  layout.LoadLayout(settings_, kLayoutSection);
  list_.AttachHeader();
  list_.SetListStyle(0, RLS_FILL_WIDTH | RLS_VERT_LINES | RLS_HORZ_LINES | RLS_SORTING, 0);
  list_.ApplyColumnLayout();
  list_.ReserveRows(kReservedRows);
  list_.SetRowHeight(zentalo::platform::ScaleToScreen(kRowHeight));
  list_.SetCellInfoHandler([this](HWND, CellInfo& info) { return CellInfoFor(info); });
}

void CAddressView::OnUpdate() {
  if (document_ == nullptr) return;
  const std::size_t contacts = document_->contacts().size();
  // Every row counts here, those a filter hides too.
  if (static_cast<std::size_t>(list_.TotalRowCount()) > contacts) list_.DeleteAllRows();
  const auto rows = static_cast<std::uint32_t>(list_.TotalRowCount());
  list_.AppendRows(ContactNumbers(rows + 1, static_cast<std::uint32_t>(contacts) - rows));
  InvalidateRect(list_.hwnd(), nullptr, TRUE);
}

void CAddressView::ResortRows() {
  // Runs backwards because the column sorted last becomes the most significant: position 3, then
  // 2, then 1 leaves 1 in front, the order InResortOrder expects.
  for (auto position = std::rbegin(kResortPositions); position != std::rend(kResortPositions); ++position) {
    list_.SetContextColumn(*position);
    list_.SortContextColumn(true);
  }
}

std::string_view CAddressView::CellText(int row, int columnId, std::uint32_t itemData, std::string& scratch) {
  if (document_ == nullptr) return {};
  const std::vector<Person>& contacts = document_->contacts();
  if (columnId >= 1 && columnId < kContactColumnCount) {
    // The common case without a copy: a field of the contact. Row -1 asks
    // by the contact alone.
    const bool rowOutside = row < -1 || (row >= 0 && static_cast<std::size_t>(row) >= contacts.size());
    // Testing for 0 as well as the upper bound keeps itemData - 1 within the contacts.
    if (contacts.empty() || rowOutside || itemData == 0 || itemData > contacts.size()) {
      return {};
    }
    return ContactCellView(columnId, contacts[itemData - 1]);
  }
  // Other columns have their text built in the caller's scratch, so the returned view lasts only
  // while that string is unchanged.
  scratch = ContactCellText(row, columnId, itemData, contacts);
  return scratch;
}

LRESULT CAddressView::CellInfoFor(CellInfo& info) const {
  // Other operations are left untouched and answered with 0.
  if (info.operation != 0) return 0;
  if (info.columnId == kEmailColumnId) {
    info.textColor = kEmailColour;
    info.flags |= kCellTextColor;
  } else {
    info.font = cellFont_.get();
    info.flags |= kCellFont;
  }
  return 1;
}

bool CAddressView::SetFilterText(const std::string& text, const phone::PhoneRegion& home) {
  if (filter_ == nullptr) return false;
  // The region is set before the text, so it is in place when SetText runs. When SetText returns
  // false, the list's filter and the selection callback are left alone.
  filter_->SetHome(home);
  if (!filter_->SetText(text)) return false;
  // An inactive filter is passed as null, so the list runs without one.
  list_.SetRowFilter(filter_->active() ? filter_.get() : nullptr);
  if (selectionChanged_) selectionChanged_();
  return true;
}

bool CAddressView::FilteredCounts(std::size_t& shown, std::size_t& total) {
  // On false, neither count has been written.
  if (!FilterActive()) return false;
  shown = filter_->ShownCount();
  total = filter_->TotalCount();
  return true;
}

void CAddressView::MailTo(const std::string& address) {
  if (!ended_) companion_.Email(address);
}

void CAddressView::EditSelectedContact() {
  if (commands_ && !ended_) commands_->Edit();
}

// Commands ------------------------------------------------------------------

LRESULT CAddressView::OnAdd(WPARAM, LPARAM) {
  if (commands_) commands_->Add();
  return 0;
}

void CAddressView::AddContactWithNumber(const std::string& number) {
  if (!commands_) return;
  Person person;
  person.Set(Person::HomePhone, number);
  commands_->Add(std::move(person));
}

LRESULT CAddressView::OnViewEdit(WPARAM, LPARAM) {
  if (commands_) commands_->ViewEdit();
  return 0;
}

LRESULT CAddressView::OnDelete(WPARAM, LPARAM) {
  if (commands_) commands_->Delete();
  return 0;
}

LRESULT CAddressView::OnDeleteAll(WPARAM, LPARAM) {
  if (commands_) commands_->DeleteAll();
  return 0;
}

LRESULT CAddressView::OnItemChanged(WPARAM, LPARAM) {
  if (selectionChanged_) selectionChanged_();
  return 0;
}

bool CAddressView::EditInSheet(Person& person) {
  PersonPropSheet sheet(person, companion_);
  // The sheet is owned by the top-level window, since this view is a child. ended_ is read after
  // the sheet closes, because it may change while the sheet is open; a confirmed edit then still
  // counts as refused.
  const bool confirmed = sheet.Run(GetAncestor(hwnd(), GA_ROOT));
  return confirmed && !ended_;
}

bool CAddressView::AskYesNo(const std::string& question, bool yesIsDefault) {
  const bool yes = zentalo::platform::ShowMessageBox(GetAncestor(hwnd(), GA_ROOT), question, ProgramTitle(),
                                                     MB_YESNO | MB_ICONQUESTION |
                                                         (yesIsDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2)) == IDYES;
  // As in EditInSheet, a yes given once the view has ended counts as no.
  return yes && !ended_;
}

bool CAddressView::Ending() { return ended_; }

void CAddressView::ShowMessage(const std::string& text) {
  zentalo::platform::ShowMessageBox(GetAncestor(hwnd(), GA_ROOT), text, ProgramTitle(), MB_OK);
}

void CAddressView::Log(const std::string& line) {
  if (document_ != nullptr && !ended_) document_->host().Log(line);
}

bool CAddressView::SelectedRow(int& row, std::uint32_t& contactNumber) {
  row = list_.SelectedRow();
  contactNumber = list_.ItemData(row);
  // contactNumber is written even with no row selected, so callers may use it only when this
  // returns true.
  return row >= 0;
}

void CAddressView::RepaintList() { InvalidateRect(list_.hwnd(), nullptr, TRUE); }

void CAddressView::ScrollToContact(std::uint32_t contactNumber) { ScrollToRow(list_.FindRow(contactNumber)); }

void CAddressView::ScrollToRow(int row) {
  // Rows outside the shown range are ignored. TRUE lets a partly visible row count as visible, so
  // the list does not scroll for it.
  if (row >= 0 && row < list_.RowCount()) SendMessageW(list_.hwnd(), LVM_ENSUREVISIBLE, row, TRUE);
}

void CAddressView::ClearSelection() {
  list_.SelectRow(-1);
  if (selectionChanged_) selectionChanged_();
}

LRESULT CAddressView::OnSize(WPARAM, LPARAM lParam) {
  const int cx = LOWORD(lParam);
  const int cy = HIWORD(lParam);
  // WM_SIZE can arrive while the view is being created, before the list exists. A 300 by 200 view
  // gives a 296 by 196 list at 2, 2.
  if (list_.hwnd() != nullptr) {
    SetWindowPos(list_.hwnd(), nullptr, kMargin, kMargin, cx - 2 * kMargin, cy - 2 * kMargin,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

LRESULT CAddressView::OnSetFocus(WPARAM, LPARAM) {
  // Passes the focus on to the list, so that keys reach it rather than the view.
  if (list_.hwnd() != nullptr) SetFocus(list_.hwnd());
  return 0;
}

LRESULT CAddressView::OnDestroy(WPARAM, LPARAM) {
  // A parent gets WM_DESTROY before its children are destroyed, so the list can still report its
  // columns here. Without a layout, or when capturing fails, the saved settings stay as they were.
  ColumnLayout* layout = list_.GetColumnLayout();
  if (layout != nullptr && list_.CaptureLayout(*layout)) layout->SaveLayout(settings_, kLayoutSection);
  return 0;
}

}  // namespace zentalo::addressbook
