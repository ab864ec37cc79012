// The dialog resource every modal HTML dialog is made from (ui/DlgHtml.rc).
#pragma once

#define IDD_DLGHTML 243
