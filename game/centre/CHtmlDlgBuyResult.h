// The shop's modal result box on "DlgBuyItem.htm": a title and a text (markup), "OK" to close, and
// "Cancel" to close and look into the package, which the opener does once the box is gone.
#pragma once

#include <string>

#include "ui/CDlgHtmlT.h"

class CHtmlDlgBuyResult : public CDlgHtmlT<CHtmlDlgBuyResult> {
public:
    using Base = CDlgHtmlT<CHtmlDlgBuyResult>;

    CHtmlDlgBuyResult(const std::u16string& title, const std::u16string& text)
        : Base("DlgBuyItem.htm", reinterpret_cast<const WCHAR*>(title.c_str()),
               reinterpret_cast<const WCHAR*>(text.c_str()))
    {
    }

    BEGIN_MSG_MAP(CHtmlDlgBuyResult)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // "Cancel" (element or button) also asks for the package.
    void OnHtmlCommand(WPARAM code, LPARAM record);
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    // Whether the box was closed with its "Cancel".
    bool PackageAsked() const { return packageAsked_; }

private:
    bool packageAsked_ = false;
};
