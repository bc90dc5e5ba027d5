#pragma once

// Resource ids of Zentalo.exe.
#define IDR_MAINFRAME 128
#define IDP_OLE_INIT_FAILED 100
