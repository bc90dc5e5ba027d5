// Resource ids of ZentaloPlugin.exe (plain defines: read by windres too).
#pragma once

// Icons: the program icon is also the tray's "ready" form.
#define IDI_ZENTALOPLUGIN_READY 128
#define IDI_ZENTALOPLUGIN_NOT_READY 136
#define IDI_ZENTALOPLUGIN_INITIALIZING 137

// The call status window.
#define IDD_CALL_STATUS 102
#define IDC_CALL_STATUS_TEXT 1006
#define IDC_STATE_LINE 1007

// The About box.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_RELEASE 1062

// The tray icon's menu and its commands.
#define IDR_TRAY_MENU 131
#define ID_TRAY_ABOUT 100
#define ID_TRAY_HELP 154
#define ID_TRAY_CONTACTS 32777
#define ID_TRAY_UPDATE_CHECK 32776
#define ID_TRAY_EXIT 32774
// Zentalo's own: the address book's Recent Calls window.
#define ID_TRAY_RECENT_CALLS 32778
