/*
 * Opens the window on its page file, then swaps in the configured address when there is exactly
 * one for that file.
 */
#include "game/centre/CHtmlUrl.h"

#include <map>
#include <vector>

#include "foundation/core/TextSplit.h"
#include "foundation/data/IniSection.h"
#include "game/kit/GameWindowSupport.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/WebPages.h"

CHtmlUrl::CHtmlUrl(GameShell& shell, const char* pageFile) : Base(pageFile), shell_(shell) {}

HWND CHtmlUrl::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

LRESULT CHtmlUrl::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The base builds the page window first; OpenPageAddress below needs its handle.
    const LRESULT result = Base::OnCreate(nullptr);
    // The object outlives its windows, so an early return must not leave the previous window's
    // address behind.
    address_.clear();
    std::map<std::string, std::string> addresses;
    LoadIniSectionMap("config.zip", "config.txt", "[weburl]", addresses, 0, ';');
    const auto found = addresses.find(GetPageName());
    if (found == addresses.end())
        return result;
    std::vector<std::string> pieces;
    // Two addresses split by a space or comma give 2 pieces, and the page file stays.
    if (SplitByDelimiters(pieces, found->second, " ,\t") != 1)
        return result;
    const HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (OpenPageAddress(page, pieces[0], GetPageName().c_str()) != PageOpened::kRefused)
        address_ = pieces[0];
    return result;
}
