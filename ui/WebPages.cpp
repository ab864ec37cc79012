#include "ui/WebPages.h"

#include <vector>

#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/core/WebAddress.h"
#include "foundation/data/CTextRes.h"
#include "outside/htmlayout/HtmlayoutHost.h"
#include "ui/HtmlWindowSupport.h"

namespace {

WebPageHost* g_host = nullptr;

void LogRefused(const char* who, const std::string& address, const char* why)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: web page refused (%s): %s\n", who, why,
        address.c_str());
}

bool LoadOwnPage(HWND pageWindow, const std::string& entry)
{
    std::string text;
    try {
        CTextRes page("ui.zip", entry.c_str());
        text = page.GetText();
        page.Release();
    } catch (const char*) {
        return false;
    }
    if (text.empty() || !pageWindow)
        return false;
    HTMLayoutSetMediaType(pageWindow, PageMediaType());
    return HTMLayoutLoadHtml(pageWindow, reinterpret_cast<LPCBYTE>(text.data()), static_cast<UINT>(text.size())) !=
           FALSE;
}

}  // namespace

void SetWebPageHost(WebPageHost* host)
{
    g_host = host;
}

WebPageHost* GetWebPageHost()
{
    return g_host;
}

PageAddressKind KindOfPageAddress(const std::string& address)
{
    if (IsWebAddress(address))
        return PageAddressKind::kBrowser;
    if (address.empty() || address.find(':') != std::string::npos || address[0] == '/' || address[0] == '\\')
        return PageAddressKind::kRefused;
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return PageAddressKind::kRefused;
    }
    std::vector<std::string> steps;
    SplitByDelimiters(steps, address, "/\\");
    for (const std::string& step : steps) {
        if (step == "..")
            return PageAddressKind::kRefused;
    }
    return PageAddressKind::kOwnPage;
}

PageOpened OpenPageAddress(HWND pageWindow, const std::string& address, const char* who)
{
    switch (KindOfPageAddress(address)) {
    case PageAddressKind::kBrowser:
        if (!g_host) {
            LogRefused(who, address, "no browser to open it in");
            return PageOpened::kRefused;
        }
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "%s: web page opens in the browser: %s\n", who,
            address.c_str());
        g_host->OpenInBrowser(address);
        return PageOpened::kInBrowser;
    case PageAddressKind::kOwnPage:
        if (!LoadOwnPage(pageWindow, address)) {
            LogRefused(who, address, "no such page in ui.zip");
            return PageOpened::kRefused;
        }
        return PageOpened::kInWindow;
    case PageAddressKind::kRefused: break;
    }
    LogRefused(who, address, "only pages of ui.zip and http or https addresses open");
    return PageOpened::kRefused;
}
