#pragma once

// Resource ids of Zentalo.exe. The menu, the accelerators, the toolbar
// bitmap and the window title share IDR_MAINFRAME.
#define IDR_MAINFRAME 128
#define IDP_OLE_INIT_FAILED 100

// Commands (menu, toolbar, accelerators); their prompts in the string table
// carry the status bar text, then after "\n" the tooltip.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_PRINT 57607
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_CANCEL_EDIT 32768
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_CONTACT_EDIT 32783
#define ID_CONTACT_DELETE 32773
#define ID_CONTACT_IMPORT 32778
#define ID_CONTACT_DELETE_ALL 32804
#define ID_SEARCH_BOX 32796
#define ID_CALL_RIGHT 32797
#define ID_CALL_LEFT 32798

// Status bar texts.
#define IDS_READY 0xE001
#define IDS_INDICATOR_CAPS 0xE700
#define IDS_INDICATOR_NUM 0xE701
#define IDS_INDICATOR_SCRL 0xE702

// Child windows of the main window.
#define ID_TOOLBAR 59392
#define ID_STATUS_BAR 59393
#define ID_VIEW 59648
#define ID_CONTACT_LIST 1000
