/*
 * Gives the command handlers a common way to compare words, by lowering both sides, and to reach
 * the main window and the dispatcher. Both are looked up at every call, so no handler keeps a
 * stale pointer through these functions.
 */
#include "app/CommandWords.h"

#include <algorithm>
#include <cctype>

#include "app/DesktopFace.h"
#include "app/Neighbours.h"

namespace {

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool SameWord(const std::string& name, const char* word)
{
    return Lower(name) == Lower(word);
}

bool ContainsWord(const std::string& text, const char* part)
{
    return Lower(text).find(Lower(part)) != std::string::npos;
}

HWND CommandParent()
{
    return Neighbours::Desktop().MainWindow();
}

CmdDispatcher* CommandDispatcher()
{
    return Neighbours::Desktop().Dispatcher();
}
