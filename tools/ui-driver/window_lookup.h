#pragma once

#include <windows.h>

#include <string>

// How ui-driver finds the windows a user sees: the address book's parts,
// its property sheet and dialogs, and the shell's balloon. Every lookup
// that waits gives up after the usual deadline and returns null then.
namespace zentalo::uidriver {

// A top-level window of that class and exact title, waited for; with
// `visible` only once it is shown.
HWND WaitForTopLevel(const char* className, const char* title, bool visible = false);

// The address book's main window, waited for.
HWND WaitForAddressBook();

// The contact list inside the address book's main window, or null.
HWND ContactList(HWND book);

// The quick-dial search box's edit field (in the toolbar), or null.
HWND SearchBoxEdit(HWND book);

// The page of the property sheet holding control `controlId`, after turning
// the sheet to page `index` (a page's controls exist once it was shown).
HWND SheetPage(HWND sheet, int index, int controlId);

// A shown notification balloon (a tooltip with the balloon style) of any
// program, waited for.
HWND WaitForBalloon();

// The window's rectangle cut to the desktop, as an ImageMagick geometry
// "WxH+X+Y".
std::string Geometry(const RECT& box);

}  // namespace zentalo::uidriver
