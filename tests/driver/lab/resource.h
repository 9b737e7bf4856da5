// Identifiers of the driver's practice dialog.
#pragma once

#define IDD_LAB          100
#define IDC_SHOW_BOX     1001
#define IDC_GREETING     1002
#define IDC_COUNT_LABEL  1003
#define IDC_COUNT        1004
#define IDC_LOCKED       1005
#define IDC_NAME         1008
#define IDC_ANSWER       1009
#define IDC_FRUIT        1010
#define IDC_PICKED       1011
// Commands without a control.
#define IDM_QUIT_WITH_CODE  1006
