// The dialogs of the UI tests (ui/tests/UiTests.rc).
#pragma once

#define IDD_LAYOUT_STANDARD 3001
#define IDD_LAYOUT_EXTENDED 3002
#define IDD_LIGHT 3003
#define IDC_LAYOUT_EDIT 101
#define IDC_LAYOUT_LABEL 102
#define IDC_LAYOUT_FREE 103
#define IDC_LIGHT_DEMO 110
#define IDD_LIGHT_FRAME 3004
#define IDC_FRAME_TIPPED 120
#define IDC_FRAME_PLAIN 121
