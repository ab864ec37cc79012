// The generic modal HTML box: a page of "ui.zip" ("DlgOK.htm", "DlgYesNo.htm") with its title
// and message filled in. Made as an automatic object, run with DoModal(owner), which returns
// IDOK or IDCANCEL (or -1 when the dialog could not be made).
#pragma once

#include "ui/CDlgHtmlT.h"

class CDlgHtml : public CDlgHtmlT<CDlgHtml> {
public:
    using Base = CDlgHtmlT<CDlgHtml>;

    CDlgHtml(const char* pageName, const WCHAR* title, const WCHAR* message) : Base(pageName, title, message) {}

    BEGIN_MSG_MAP(CDlgHtml)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()
};
