#include "game/search/OpenSearchWindows.h"

#include <memory>

#include "foundation/core/Log.h"
#include "game/search/CHtmlSearch.h"
#include "ui/OpenWindowSet.h"

namespace {

std::unique_ptr<CHtmlSearch>& SearchWindow()
{
    // The window erases itself from the set of open windows when it goes at the program's end:
    // the set is made first, so it goes last.
    MakeOpenWindowSet();
    static std::unique_ptr<CHtmlSearch> window;
    return window;
}

}  // namespace

HWND OpenSearchWindow(GameShell& shell, HWND parent)
{
    std::unique_ptr<CHtmlSearch>& window = SearchWindow();
    if (!window)
        window = std::make_unique<CHtmlSearch>(shell);
    const HWND made = window->CreateSearchWindow(parent);
    if (!made)
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlSearch: the window could not be made\n");
    return made;
}

void EndSearchWindow()
{
    SearchWindow().reset();
}
