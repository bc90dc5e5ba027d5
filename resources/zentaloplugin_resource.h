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
