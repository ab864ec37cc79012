#include "ui/CWinHtml.h"

#include "foundation/core/Log.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/OpenHtmlWindow.h"
#include "ui/WebPages.h"

CWinHtml::CWinHtml(const std::string& framePage, const std::string& content)
    : Base(framePage.c_str()), content_(content)
{
}

LRESULT CWinHtml::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    showsContent_ = false;
    if (!content_.empty()) {
        const HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
        // Only the lower-case "http" makes an address: "HTTP://…" names an entry of "ui.zip".
        const bool web = content_.compare(0, 4, "http") == 0;
        showsContent_ = (web ? OpenWebPage(page, content_, GetPageName().c_str())
                             : OpenOwnPage(page, content_, GetPageName().c_str())) != PageOpened::kRefused;
    }
    // The owner (the program's hidden window) is never seen: the middle of the work area.
    RECT work{}, rc{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(&rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    SetWindowPos(nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void CWinHtml::OnCloseButton()
{
    // Once the frame page and the content it shows have completed (a web page that cannot be
    // fetched completes as its message); a content that went nowhere leaves only the frame page
    // to wait for.
    if (GetLoadCount() > (showsContent_ ? 1 : 0))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void OpenHtmlWindow(const std::string& framePage, const std::string& content)
{
    auto* window = new CWinHtml(framePage, content);
    if (!window->Create(HtmlWindowParent(), 0)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "OpenHtmlWindow: %s could not be made\n",
            framePage.c_str());
        delete window;
        return;
    }
    window->ShowWindow(SW_SHOW);
}
