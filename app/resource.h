// Resource ids of the program module.
#pragma once

#define IDD_MAINDLG 129
#define IDI_TRAY_NORMAL 128
#define IDI_TRAY_BLINK 129
#define IDI_TRAY_CUSTOM 130
#define IDS_TRAY_TIP 107
#define IDS_WEB_ADDRESS 128
#define IDS_FORUM_ADDRESS 129
#define IDS_NO_SKILLS 2067
#define IDS_TRAY_TIP_MESSAGES 2086
