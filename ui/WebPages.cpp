/*
 * Sorts page addresses into web addresses, entries of ui.zip and refused ones, and loads the first
 * two kinds into an HTMLayout window. OpenPageAddress picks the way by KindOfPageAddress;
 * OpenOwnPage and OpenWebPage can also be called directly. The outcome comes back as a PageOpened,
 * and refusals and accepted web pages are logged with the caller's who text.
 */
#include "ui/WebPages.h"

#include <vector>

#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/core/WebAddress.h"
#include "foundation/data/CTextRes.h"
#include "outside/htmlayout/HtmlayoutHost.h"
#include "ui/HtmlWindowSupport.h"

namespace {

void LogRefused(const char* who, const std::string& address, const char* why)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: web page refused (%s): %s\n", who, why,
        address.c_str());
}

bool LoadOwnPage(HWND pageWindow, const std::string& entry)
{
    std::string text;
    // A const char* thrown while the entry is read counts as a page not found; other exception
    // types pass through.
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

bool LoadWebPage(HWND pageWindow, const std::string& address)
{
    if (!pageWindow)
        return false;
    // The address is ASCII when it is one the engine fetches; other bytes are the thread's code page.
    const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, address.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return false;
    // n counts the terminating zero, because the length was given as -1: "abc" gives 4.
    std::u16string wide(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, address.c_str(), -1, reinterpret_cast<LPWSTR>(&wide[0]), n);
    HTMLayoutSetMediaType(pageWindow, PageMediaType());
    return HTMLayoutLoadFile(pageWindow, reinterpret_cast<LPCWSTR>(wide.c_str())) != FALSE;
}

}  // namespace

PageAddressKind KindOfPageAddress(const std::string& address)
{
    // Tested first, because a web address holds a colon and the next test would refuse it.
    if (IsWebAddress(address))
        return PageAddressKind::kWeb;
    // The colon rules out drive letters and other schemes, the leading slash or backslash rooted
    // paths.
    if (address.empty() || address.find(':') != std::string::npos || address[0] == '/' || address[0] == '\\')
        return PageAddressKind::kRefused;
    for (char c : address) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and names
        // with non-ASCII letters would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return PageAddressKind::kRefused;
    }
    std::vector<std::string> steps;
    SplitByDelimiters(steps, address, "/\\");
    for (const std::string& step : steps) {
        // Only a whole step counts: "a/../b" is refused, "a..b" is not.
        if (step == "..")
            return PageAddressKind::kRefused;
    }
    return PageAddressKind::kOwnPage;
}

PageOpened OpenOwnPage(HWND pageWindow, const std::string& entry, const char* who)
{
    if (!LoadOwnPage(pageWindow, entry)) {
        LogRefused(who, entry, "no such page in ui.zip");
        return PageOpened::kRefused;
    }
    return PageOpened::kOwnPage;
}

PageOpened OpenWebPage(HWND pageWindow, const std::string& address, const char* who)
{
    // The kind is checked again for direct callers, and before the load, so LoadWebPage gets no
    // other kind from here.
    if (KindOfPageAddress(address) != PageAddressKind::kWeb || !LoadWebPage(pageWindow, address)) {
        LogRefused(who, address, "not an http or https address");
        return PageOpened::kRefused;
    }
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "%s: web page loading: %s\n", who, address.c_str());
    return PageOpened::kWebPage;
}

PageOpened OpenPageAddress(HWND pageWindow, const std::string& address, const char* who)
{
    switch (KindOfPageAddress(address)) {
    case PageAddressKind::kWeb: return OpenWebPage(pageWindow, address, who);
    case PageAddressKind::kOwnPage: return OpenOwnPage(pageWindow, address, who);
    case PageAddressKind::kRefused: break;
    }
    LogRefused(who, address, "only pages of ui.zip and http or https addresses open");
    return PageOpened::kRefused;
}
