/*
 * Helpers that read archive texts, look up page elements and turn page ids and typed text into
 * narrow strings. The element lookups chain from the page to its root to the first match. A
 * failure on the way comes out as null or an empty string, so callers test the result.
 */
#include "game/kit/GameWindowSupport.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/ResourceMgr.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageElementNotify.h"

std::string ReadEntryText(const char* archive, const char* entry)
{
    // As a text resource, so that tables and talk scripts are opened with the archive's password.
    try {
        CTextRes text(archive, entry);
        return text.GetText();
    } catch (const char*) {
        // An entry that cannot be read looks the same as an empty one; an exception of another
        // type still passes through.
        return std::string();
    }
}

namespace {

std::string Narrow(const WCHAR* text)
{
    if (!text || !*text)
        return std::string();
    // With a length of -1 the count includes the terminator: "p1" gives 3, and the resize below
    // cuts it to 2. A count of 1 or less means failure or no text.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

}  // namespace

std::string ElementIdOf(HELEMENT element)
{
    LPCWSTR id = nullptr;
    if (!element || HTMLayoutGetAttributeByName(element, "id", &id) != HLDOM_OK)
        return std::string();
    return Narrow(id);
}

std::string NotifiedElementId(LPARAM record)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(record);
    return notify ? Narrow(notify->id) : std::string();
}

HELEMENT PageRoot(HWND page)
{
    HELEMENT root = nullptr;
    if (!page || HTMLayoutGetRootElement(page, &root) != HLDOM_OK)
        return nullptr;
    return root;
}

HELEMENT FindById(HELEMENT root, const std::string& id)
{
    std::vector<HELEMENT> found;
    if (!root || id.empty())
        return nullptr;
    CollectElementsById(found, root, id.c_str());
    return found.empty() ? nullptr : found[0];
}

HELEMENT PageElementById(HWND page, const char* id)
{
    // A null id becomes the empty one, for which FindById returns null.
    return FindById(PageRoot(page), id ? id : "");
}

void CopyFieldText(char* field, size_t width, const std::string& text)
{
    if (!field || width == 0)
        return;
    std::memset(field, 0, width);
    size_t length = 0;
    // Counts whole characters of one or two bytes, so the cut cannot fall inside a pair. With
    // width 4, two single bytes and then a double-byte character stop at length 2, since 2 + 2
    // exceeds the 3 bytes allowed.
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (length + step > width - 1)
            break;
        length += step;
        i += step;
    }
    std::memcpy(field, text.data(), length);
}

const char* ItemSpeciesWord(int species)
{
    static const char* const kWords[] = {"Tiboo ", "Tibee ", "vu ", "嘟贝 ", "卡哥 ", "卡妞 "};
    return species >= 0 && species < 6 ? kWords[species] : "所有 ";
}

std::string PageTextOfUtf8(const std::string& utf8)
{
    std::string ansi;
    Utf8ToAnsi(utf8.c_str(), ansi);
    return EscapeHtmlText(ansi);
}
