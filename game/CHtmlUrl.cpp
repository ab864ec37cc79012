/*
 * Decides what a web page window shows when it is created. The window starts on its own page; its
 * page name is then looked up in the configuration, and a single address found there is
 * classified. A browser address goes to the WebPageHost, an own page replaces the content of the
 * page window, and the rest is logged. The host is one pointer shared by all these windows, so it
 * must be set before a window with a browser address is created.
 */
#include "game/CHtmlUrl.h"

#include <map>
#include <vector>

#include "foundation/core/WebAddress.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/IniSection.h"
#include "game/GameWindowSupport.h"
#include "game/WebPageHost.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageBehaviors.h"

namespace {

WebPageHost* gWebPageHost = nullptr;

void LogRefused(const std::string& address, const char* why)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "web page refused (%s): %s\n", why, address.c_str());
}

}  // namespace

void SetWebPageHost(WebPageHost* host)
{
    gWebPageHost = host;
}

WebPageHost* GetWebPageHost()
{
    return gWebPageHost;
}

CHtmlUrl::CHtmlUrl(GameShell& shell, const char* pageFile) : Base(pageFile), shell_(shell) {}

HWND CHtmlUrl::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

CHtmlUrl::AddressKind CHtmlUrl::KindOf(const std::string& address)
{
    // Tested first, since the colon of "http:" would be refused by the next test.
    if (IsWebAddress(address))
        return AddressKind::kBrowser;
    // The colon rules out drive letters and other schemes, the leading slash absolute paths.
    if (address.empty() || address.find(':') != std::string::npos || address[0] == '/' || address[0] == '\\')
        return AddressKind::kRefused;
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return AddressKind::kRefused;
    }
    std::vector<std::string> steps;
    // Whole steps are compared: "a/../b.htm" is refused, while "a..b.htm" passes.
    SplitByDelimiters(steps, address, "/\\");
    for (const std::string& step : steps) {
        if (step == "..")
            return AddressKind::kRefused;
    }
    return AddressKind::kOwnPage;
}

LRESULT CHtmlUrl::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The base class runs first, as LoadOwnPage fails without a page window. Its result is
    // returned even when the address is refused, so the window still opens.
    const LRESULT result = Base::OnCreate(nullptr);
    // The object outlives its windows, so the address of the last one must not remain.
    address_.clear();
    std::map<std::string, std::string> addresses;
    LoadIniSectionMap("config.zip", "config.txt", "[weburl]", addresses, 0, ';');
    const auto found = addresses.find(GetPageName());
    if (found == addresses.end())
        return result;
    std::vector<std::string> pieces;
    // A blank value or two addresses, as in "a.htm b.htm", leave the window on its own page.
    if (SplitByDelimiters(pieces, found->second, " ,\t") != 1)
        return result;
    OpenAddress(pieces[0]);
    return result;
}

void CHtmlUrl::OpenAddress(const std::string& address)
{
    switch (KindOf(address)) {
    case AddressKind::kBrowser:
        if (!gWebPageHost) {
            LogRefused(address, "no browser to open it in");
            return;
        }
        address_ = address;
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "web page %s opens in the browser: %s\n",
            GetPageName().c_str(), address.c_str());
        gWebPageHost->OpenInBrowser(address);
        return;
    case AddressKind::kOwnPage:
        if (!LoadOwnPage(address)) {
            LogRefused(address, "no such page in ui.zip");
            return;
        }
        address_ = address;
        return;
    case AddressKind::kRefused: LogRefused(address, "only pages of ui.zip and http or https addresses open"); return;
    }
}

bool CHtmlUrl::LoadOwnPage(const std::string& entry)
{
    const std::string text = ReadEntryText("ui.zip", entry.c_str());
    if (text.empty() || !GetPageWindow() || !GetPageWindow()->m_hWnd)
        return false;
    // The content changes; the window keeps the skin of its own page.
    HWND page = GetPageWindow()->m_hWnd;
    HTMLayoutSetMediaType(page, PageMediaType());
    return HTMLayoutLoadHtml(page, reinterpret_cast<LPCBYTE>(text.data()), static_cast<UINT>(text.size())) != FALSE;
}
