// The one game window without logic of its own: a skinned window on a frame page of "ui.zip"
// that shows, inside it, another page of "ui.zip" or a web page fetched from an address beginning
// with "http" (ui/WebPages.h). Elements of its own pages still raise named commands; those of a
// web page do not. Its close button acts once the content has loaded too.
#pragma once

#include <windows.h>

#include <string>

#include "ui/CWinHtmlT.h"

class CWinHtml : public CWinHtmlT<CWinHtml> {
public:
    using Base = CWinHtmlT<CWinHtml>;

    CWinHtml(const std::string& framePage, const std::string& content);

    BEGIN_MSG_MAP(CWinHtml)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Made with new for one use: it goes with its window.
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }
    void OnCloseButton() override;

    const std::string& GetContent() const { return content_; }
    // Whether the content went into this window (an own page, or a web page on its way), rather
    // than nowhere.
    bool ShowsContent() const { return showsContent_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);

    std::string content_;
    bool showsContent_ = false;
};
