#pragma once

// Resource ids of Zentalo.exe. The menu, the accelerators, the toolbar
// bitmap, the icon and the window title share IDR_MAINFRAME.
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
#define ID_CONTACT_EXPORT 32805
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
// Zentalo's own: the filter over the contact list (Ctrl+F puts the caret there).
#define ID_CONTACT_FILTER 32807

// The contact property sheet's pages (templates "Personal", "Home", "Work").
#define IDC_FIRST_NAME 2765
#define IDC_MIDDLE_NAME 2769
#define IDC_LAST_NAME 2766
#define IDC_NICKNAME 2770
#define IDC_DISPLAY_NAME 67
#define IDC_EMAIL 2771
#define IDC_NOTES 1035
#define IDC_HOME_STREET 2668
#define IDC_HOME_CITY 2669
#define IDC_HOME_STATE 2671
#define IDC_HOME_ZIP 2670
#define IDC_HOME_COUNTRY 2672
#define IDC_HOME_PHONE 2674
#define IDC_HOME_FAX 2675
#define IDC_HOME_MOBILE 2676
#define IDC_HOME_WEB_PAGE 2673
#define IDC_HOME_GO 2677
#define IDC_WORK_COMPANY 2569
#define IDC_WORK_STREET 2571
#define IDC_WORK_CITY 2572
#define IDC_WORK_STATE 2573
#define IDC_WORK_ZIP 2574
#define IDC_WORK_COUNTRY 2575
#define IDC_WORK_JOB_TITLE 2570
#define IDC_WORK_DEPT 2579
#define IDC_WORK_OFFICE 2580
#define IDC_WORK_PHONE 2577
#define IDC_WORK_FAX 2578
#define IDC_WORK_MOBILE 2581
#define IDC_WORK_WEB_PAGE 2576
#define IDC_WORK_GO 2586

// Zentalo's own Recent Calls window: the File menu's command and the
// window's controls.
#define ID_RECENT_CALLS 32806
#define IDC_RECENT_CALLS_LIST 1100
#define IDC_ADD_TO_CONTACTS 1101
#define IDC_CLEAR_CALLS 1102

// Zentalo's own sync with a CardDAV server: the File menu's commands and
// the Sync Account dialog's controls.
#define ID_SYNC_ACCOUNT 32808
#define ID_SYNC_NOW 32809
#define IDD_SYNC_ACCOUNT 200
#define IDC_SYNC_SERVER 1200
#define IDC_SYNC_USER_NAME 1201
#define IDC_SYNC_PASSWORD 1202
#define IDC_SYNC_PASSWORD_NOTE 1203
#define IDC_SYNC_FIND 1204
#define IDC_SYNC_ADDRESS_BOOK 1205
#define IDC_SYNC_STATUS 1206
#define IDC_SYNC_REMOVE 1207
