/*
 * Reads and changes the elements of an HTML page by their "id", places windows and runs the
 * program's message boxes. Most page calls take the same path: the narrow id is widened, the
 * element is looked up from the page's root or a given element, and an invalid element ends the
 * call without effect. Narrow text becomes UTF-16 for plain text and attributes, but UTF-8 for
 * markup and selectors, because the engine's calls take those encodings. No state is kept between
 * calls, so each one searches the page anew.
 */
#include "ui/PageHelpers.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CTextRes.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/CDlgHtml.h"

namespace {

using htmlayout::dom::element;

// A null text reads as an empty one, so callers can pass optional texts straight through.
std::u16string Wide(const char* text)
{
    std::u16string out;
    AnsiToWide(text ? text : "", out);
    return out;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    WideToAnsi(text.c_str(), out);
    return out;
}

// The pointer lives only as long as the string. In a call such as WPtr(Wide(id)) the temporary
// string lasts to the end of that full expression, so the pointer must not be stored for a later
// statement.
const wchar_t* WPtr(const std::u16string& s)
{
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// A null start or id gives the same invalid element as a failed search, so callers need one
// is_valid test for both.
element FindIn(HELEMENT start, const char* id)
{
    if (!start || !id)
        return element();
    return element(start).find_by_attribute("id", WPtr(Wide(id)));
}

element FindOn(HWND page, const char* id)
{
    return FindIn(element::root_element(page), id);
}

// The length goes along with the pointer, so the converted string must stay in a local until the
// call returns.
void SetText(element& e, const char* text)
{
    const std::u16string wide = Wide(text);
    e.set_text(WPtr(wide), wide.size());
}

// Null and empty differ here: an empty value still sets the attribute, to an empty text, while
// null takes it away.
void SetAttribute(element e, const char* name, const char* value)
{
    if (!e.is_valid() || !name)
        return;
    if (value)
        e.set_attribute(name, WPtr(Wide(value)));
    else
        e.remove_attribute(name);
    // Runs after either branch, since adding or removing an attribute can change which styles
    // apply and so the element's size.
    e.update(static_cast<UINT>(MEASURE_INPLACE));
}

// The element's content as narrow text. Its text, not its markup: a replacement made earlier (set
// as text) must read back as itself, not as the character references of its markup.
std::string ContentText(const element& e)
{
    return Narrow(e.text());
}

// The element is written only when the placeholder was found. Setting text flattens child
// elements, so an unconditional write would lose the markup of an element that had nothing to
// replace. A null replacement deletes the placeholder.
void ReplaceInText(element e, const char* placeholder, const char* replacement)
{
    if (!e.is_valid() || !placeholder)
        return;
    bool found = false;
    const std::string replaced = ReplaceAllOf(ContentText(e), placeholder, replacement ? replacement : "", &found);
    if (found)
        SetText(e, replaced.c_str());
}

// Finds `part` in `text` at character boundaries of the ANSI code page.
bool ContainsMultibyte(const std::string& text, const std::string& part)
{
    // An empty part is found in every text, so a search for an empty tool tip ends at the first
    // button that has a text.
    if (part.empty())
        return true;
    for (size_t i = 0; i + part.size() <= text.size();) {
        if (text.compare(i, part.size(), part) == 0)
            return true;
        // Steps over a whole character, because the second byte of a double-byte character can
        // equal an ASCII one. In code page 936, searching 81 5C 41 for 5C compares at 0, sees the
        // lead byte 81 and goes on at 2, so the 5C inside the character is not taken for a
        // backslash. A lone lead byte at the end counts as one.
        i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return false;
}

// The button of the tray tool bar whose tool tip holds the text, read out of the tool bar's
// process; 0 when none does or the process cannot be read. The other process is only read: the
// tool bar itself writes each button into the one buffer allocated there.
int FindTrayButton(HWND toolbar, DWORD pid, const char* tipText)
{
    const LRESULT count = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
        return 0;
    // Stays 0 when nothing matches, so the caller cannot tell "not found" from a match on the
    // first button.
    int index = 0;
    // TB_GETBUTTON writes through the pointer it receives, in the tool bar's own address space. A
    // buffer of this process would mean nothing there, so the structure is filled in the other
    // process and then copied over.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(TBBUTTON), MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        const std::string want = tipText ? tipText : "";
        for (LRESULT i = 0; i < count; ++i) {
            TBBUTTON button{};
            SIZE_T got = 0;
            // A button that cannot be fetched or is copied only in part is skipped and the search
            // goes on with the next.
            if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
                !ReadProcessMemory(process, remote, &button, sizeof button, &got) || got != sizeof button)
                continue;
            if (button.iString == -1)
                continue;
            WCHAR tip[256] = {};
            // 255 bytes at most; the zeroed rest terminates the text.
            ReadProcessMemory(process, reinterpret_cast<const void*>(button.iString), tip, 255, &got);
            tip[255] = 0;
            std::string narrow;
            WideToAnsi(reinterpret_cast<const char16_t*>(tip), narrow);
            if (ContainsMultibyte(narrow, want)) {
                index = static_cast<int>(i);
                break;
            }
        }
        // MEM_RELEASE frees the whole allocation and requires the size to be 0.
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return index;
}

}  // namespace

void UpdateRootElement(HWND page)
{
    element root = element::root_element(page);
    if (!root.is_valid())
        return;
    root.update(true);
    root.update(static_cast<UINT>(MEASURE_INPLACE));
}

HWND FocusElementById(HWND page, const char* id)
{
    element e = FindOn(page, id);
    if (!e.is_valid())
        return nullptr;
    HWND own = nullptr;
    // FALSE asks for the nearest window that holds the element, not the root window of the page.
    HTMLayoutGetElementHwnd(e, &own, FALSE);
    // The page's own window is what an element without a window of its own answers.
    if (!own || own == page)
        return nullptr;
    // SetFocus answers with the window that had the focus before. Null can therefore also come
    // back after a successful change, when no window of this thread had it.
    return SetFocus(own);
}

void SetProgressById(HWND page, const char* id, int value, int maximum)
{
    element e = FindOn(page, id);
    if (!e.is_valid())
        return;
    // Large enough for any int: "-2147483648" takes 11 characters and the terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    e.set_attribute("value", WPtr(Wide(number)));
    std::snprintf(number, sizeof number, "%d", maximum);
    e.set_attribute("maxvalue", WPtr(Wide(number)));
}

void SetTextByIdW(HWND page, const WCHAR* id, const WCHAR* text)
{
    if (!id)
        return;
    element e = element::root_element(page);
    if (!e.is_valid())
        return;
    e = e.find_by_attribute("id", reinterpret_cast<const wchar_t*>(id));
    if (!e.is_valid())
        return;
    // A null text clears the element instead of being handed to the engine.
    e.set_text(reinterpret_cast<const wchar_t*>(text ? text : L""));
}

void SetTextById(HWND page, const char* id, const char* text)
{
    SetTextByIdIn(element::root_element(page), id, text);
}

void SetTextByIdIn(HELEMENT start, const char* id, const char* text)
{
    element e = FindIn(start, id);
    if (e.is_valid())
        SetText(e, text);
}

void SetNumberById(HWND page, const char* id, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    SetTextById(page, id, text);
}

void SetAttributeById(HWND page, const char* id, const char* name, const char* value)
{
    SetAttribute(FindOn(page, id), name, value);
}

void SetAttributeByIdIn(HELEMENT start, const char* id, const char* name, const char* value)
{
    SetAttribute(FindIn(start, id), name, value);
}

void GetValueTextById(HWND page, const char* id, std::string& out)
{
    element e = FindOn(page, id);
    if (!e.is_valid())
        return;
    const json::value v = e.get_value();
    // Only text values are converted. A control whose value is the integer 5 gives an empty text,
    // not "5", and whatever out held before is gone.
    out = v.is_string() ? Narrow(v.to_string()) : std::string();
}

// The element is looked up here as well as in GetValueTextById, because that call leaves its text
// empty both for a missing element and for an empty value, and only the missing element may leave
// the buffer untouched.
void GetValueTextByIdBuf(HWND page, const char* id, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return;
    element e = FindOn(page, id);
    if (!e.is_valid())
        return;
    std::string text;
    GetValueTextById(page, id, text);
    // Counts bytes, not characters: with capacity 8 a text of 10 bytes gives 7 bytes and the
    // terminator at buffer[7]. The cut can fall inside a double-byte character.
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A text value is not parsed, so a field holding the text "12" reads as 0. The answer -1 can be a
// real value too, so it does not prove that the element is missing.
int GetValueIntById(HWND page, const char* id)
{
    element e = FindOn(page, id);
    if (!e.is_valid())
        return -1;
    const json::value v = e.get_value();
    if (v.is_int())
        return v.get(0);
    if (v.is_float()) {
        // 2.9 becomes 2 and -2.9 becomes -2. The range tests below must come before the cast,
        // since converting a double outside the int range is undefined.
        const double d = std::trunc(v.get(0.0));
        // A real beyond the int range (or not a number) has no int; it reads as the nearest end.
        if (!(d > static_cast<double>(INT_MIN)))
            return INT_MIN;
        if (d > static_cast<double>(INT_MAX))
            return INT_MAX;
        return static_cast<int>(d);
    }
    return 0;
}

bool IsCheckedById(HWND page, const char* id)
{
    element e = FindOn(page, id);
    return e.is_valid() && e.get_state(STATE_CHECKED);
}

void SetCheckedById(HWND page, const char* id, bool checked)
{
    element e = FindOn(page, id);
    // set_state takes the bits to set and the bits to clear separately. Exactly one of the two
    // carries STATE_CHECKED, so the element's other states stay as they are.
    if (e.is_valid())
        e.set_state(checked ? UINT(STATE_CHECKED) : 0u, checked ? 0u : UINT(STATE_CHECKED), true);
}

void SetStateById(HWND page, const char* id, UINT bitsToSet, UINT bitsToClear)
{
    element e = FindOn(page, id);
    if (e.is_valid())
        e.set_state(bitsToSet, bitsToClear, true);
}

namespace {

// The text of a form field's note in the colour given (null: the page's own).
void SetNoteById(HWND page, const char* id, const char* text, const wchar_t* colour)
{
    element e = FindOn(page, id);
    if (!e.is_valid())
        return;
    SetText(e, text);
    e.set_style_attribute("color", colour);
    e.update(static_cast<UINT>(MEASURE_INPLACE | REDRAW_NOW));
}

}  // namespace

void SetErrorTextById(HWND page, const char* id, const char* text)
{
    SetNoteById(page, id, text, L"#FF0000");
}

void SetPlainTextById(HWND page, const char* id, const char* text)
{
    SetNoteById(page, id, text, nullptr);
}

void ReplaceInTextById(HWND page, const char* id, const char* placeholder, const char* replacement)
{
    ReplaceInText(FindOn(page, id), placeholder, replacement);
}

void ReplaceInTextByIdIn(HELEMENT start, const char* id, const char* placeholder, const char* replacement)
{
    ReplaceInText(FindIn(start, id), placeholder, replacement);
}

// Walks down the tree and changes only elements without child elements. Text that stands beside a
// child is left alone: in a paragraph holding "%d" and a bold "%d", only the bold one is replaced.
// The placeholder is compared with markup, so it must be spelled as the markup spells it.
void ReplaceInLeafTexts(HELEMENT start, const char* placeholder, const char* replacement)
{
    if (!start || !placeholder)
        return;
    element e(start);
    const unsigned children = e.children_count();
    if (children == 0) {
        std::string markup;
        // The engine gives UTF-8, while placeholder and replacement are in the ANSI code page, so
        // the search runs on ANSI text and SetElementHtmlAnsi converts the result back.
        Utf8ToAnsi(e.get_html(false).c_str(), markup);
        bool found = false;
        // The markup is the page's own; the replacement may come from anywhere and shows as text.
        const std::string replaced =
            ReplaceAllOf(markup, placeholder, EscapeHtmlText(replacement ? replacement : ""), &found);
        if (found)
            SetElementHtmlAnsi(e, replaced.c_str());
        return;
    }
    for (unsigned i = 0; i < children; ++i)
        ReplaceInLeafTexts(e.child(i), placeholder, replacement);
}

void ReplaceNumberInLeafTexts(HELEMENT start, const char* placeholder, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    ReplaceInLeafTexts(start, placeholder, text);
}

namespace {

// The buttons come back in document order, which is what gives the radio indexes their meaning.
// The group "size" is searched as [type='radio'][name='size'] over the whole page.
std::vector<element> RadioGroup(HWND page, const char* group)
{
    element root = element::root_element(page);
    if (!root.is_valid() || !group)
        return {};
    // A quote would end the selector's value early: such a name matches no button.
    if (std::strchr(group, '\'') || std::strchr(group, '\\'))
        return {};
    std::string utf8;
    AnsiToUtf8(group, utf8);
    const std::string selector = "[type='radio'][name='" + utf8 + "']";
    return root.find_all(selector.c_str());
}

}  // namespace

// A missing page, an unusable group name and a group with no checked button all give -1.
int GetRadioIndex(HWND page, const char* group)
{
    const std::vector<element> buttons = RadioGroup(page, group);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].get_state(STATE_CHECKED))
            return static_cast<int>(i);
    }
    return -1;
}

// Every button is written, not just the chosen one. An index that fits no button, such as -1,
// therefore unchecks the whole group.
void SetRadioIndex(HWND page, const char* group, int index)
{
    std::vector<element> buttons = RadioGroup(page, group);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        buttons[i].set_state(on ? UINT(STATE_CHECKED) : 0u, on ? 0u : UINT(STATE_CHECKED), true);
    }
}

void SetElementHtmlAnsi(HELEMENT target, const char* markup)
{
    if (!target)
        return;
    element e(target);
    if (markup && *markup) {
        std::string utf8;
        AnsiToUtf8(markup, utf8);
        // The engine takes the markup as UTF-8 bytes with a byte count, so the size is that of the
        // converted string, not of the narrow one.
        e.set_html(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), SIH_REPLACE_CONTENT);
    } else {
        e.set_text(L"", 0);
    }
}

// With the parent's bottom-right corner at (1000, 700), a window of 300 by 200 moves to (700,
// 500). The rectangles are in screen coordinates, which MoveWindow expects for a top-level window.
void AlignToParentCorner(HWND window)
{
    HWND parent = GetParent(window);
    if (!parent)
        parent = GetWindow(window, GW_OWNER);
    if (!parent)
        return;
    RECT outer{};
    GetWindowRect(parent, &outer);
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MoveWindow(window, outer.right - width, outer.bottom - height, width, height, TRUE);
    BringWindowToTop(window);
}

// Goes down the taskbar's window tree to the tool bar with the icons, then asks that tool bar's
// process for the button. When no tool tip matches, index 0 is used and the answer is still true.
bool FindTrayIconRect(HWND window, const char* tipText)
{
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (!tray) {
        Log(LogLevel::kWarning, LogTag::kNone, ConsoleColor::kDefault, "Get   Shell_TrayWnd   error!\n");
        return false;
    }
    HWND notify = FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr);
    if (!notify) {
        Log(LogLevel::kWarning, LogTag::kNone, ConsoleColor::kDefault, "Get   TrayNotifyWnd   error!\n");
        return false;
    }
    HWND pager = FindWindowExA(notify, nullptr, "SysPager", nullptr);
    HWND toolbar = FindWindowExA(pager, nullptr, "ToolBarWindow32", nullptr);
    if (!toolbar) {
        Log(LogLevel::kWarning, LogTag::kNone, ConsoleColor::kDefault, "Get   ToolBarWindow32   error!\n");
        return false;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(toolbar, &pid);
    if (!pid) {
        Log(LogLevel::kWarning, LogTag::kNone, ConsoleColor::kDefault, "Get   pid   error!\n");
        return false;
    }
    const int index = FindTrayButton(toolbar, pid, tipText);
    RECT bar{};
    GetWindowRect(toolbar, &bar);
    const int width = bar.right - bar.left;
    // The lower right of the primary screen's usable area is the position when the tool bar has no
    // usable rectangle.
    int x = GetSystemMetrics(SM_CXFULLSCREEN);
    int y = GetSystemMetrics(SM_CYFULLSCREEN);
    // The width test also keeps the remainder and the division below from dividing by zero.
    if ((bar.left || bar.top || bar.right || bar.bottom) && width != 0) {
        const int offset = 16 * index;
        x = bar.left + offset % width;
        y = bar.top + offset / width;
    }
    PlaceNearPoint(window, x, y);
    return true;
}

// The result is 0 whichever way the box is closed, so it tells nothing about the user's answer.
int ShowResultCodeDlg(HWND parent, int code)
{
    std::string text;
    ResultCodeText(code, text);
    ShowMessageDlg(parent, text.c_str(), "提示", 0);
    return 0;
}

INT_PTR ShowMessageDlg(HWND parent, const char* text, const char* title, unsigned flags)
{
    // Both strings must outlive the modal call below, which gets only pointers into them and
    // returns when the box is closed.
    const std::u16string wideText = Wide(text);
    const std::u16string wideTitle = Wide(title);
    return ShowMessageDlgW(parent, reinterpret_cast<const WCHAR*>(wideText.c_str()),
                           reinterpret_cast<const WCHAR*>(wideTitle.c_str()), flags);
}

INT_PTR ShowMessageDlgW(HWND parent, const WCHAR* text, const WCHAR* title, unsigned flags)
{
    CDlgHtml box(MessageBoxPage(flags), title, text);
    return box.DoModal(parent);
}

std::string FormatTimeLeft(uint32_t start, uint32_t duration)
{
    // The start must be a timeGetTime reading as well, because the time left is worked out against
    // that clock.
    return FormatTimeLeftAt(timeGetTime(), start, duration);
}

// Only a thrown const char* turns into false; an exception of another type passes on to the
// caller.
bool LoadShopRowTemplates(std::string& shopRow, std::string& cartRow)
{
    try {
        CTextRes page("ui.zip", "buy.htm");
        ReadRowTemplates(page.GetText(), shopRow, cartRow);
        page.Release();
    } catch (const char*) {
        return false;
    }
    return true;
}
