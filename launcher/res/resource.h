// Resource numbers of the launcher.
#pragma once

// Each dialog's number is also its template's, handed to the dialog's base class.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ZERVAKVL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_PANEL 157
#define IDD_OPTIONS 188

#define IDB_START 133
#define IDB_CLOSE 135
#define IDB_START_PRESSED 165
#define IDB_START_DISABLED 168
#define IDB_CLOSE_PRESSED 169
#define IDB_PANEL_BACK 171
#define IDB_FILECHECK 183
#define IDB_FILECHECK_PRESSED 184
#define IDB_OPTION 186
#define IDB_OPTION_PRESSED 187

#ifndef IDC_STATIC
// The guard leaves alone a definition that the Windows headers made first.
#define IDC_STATIC (-1)
#endif

#define IDC_NOTHING 1000
// The main window and the panel each have a control of this number, and either one's command
// starts the game.
#define IDC_START 1001
#define IDC_CLOSE 1002
#define IDC_FILECHECK 1004
#define IDC_OPTION 1005
#define IDC_PANEL_BACK 1015
#define IDC_FILE_BAR 1020
#define IDC_TOTAL_BAR 1021
#define IDC_STATUS 1024
#define IDC_PERCENT 1025

// System-menu command of the About entry.
#define IDM_ABOUTBOX 0x0010
