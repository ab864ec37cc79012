// A page window under a recording parent window, with a host that answers sub-resource
// requests from a map and attaches behaviours from the process-wide list.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/htmlayout.h"
#include "outside/htmlayout/core/Node.h"
#include "testing/gtest.h"

namespace htmlayout_test {

// A copy of one element notice. The id is held as a string of its own, so the record stays valid
// after the message returns.
struct ParentMessage {
    UINT msg;
    WPARAM wParam;
    int code;
    std::u16string id;
};

class PageFixture : public ::testing::Test, public WTL::CHTMLayoutHost<PageFixture> {
public:
    HWND m_hWnd = nullptr;  // the page window, as the host template expects it
    HWND parent = nullptr;
    // Keyed by the requested URL. Fill it before Load, because requests are looked up here as they
    // come in.
    std::map<std::string, std::string> files;  // answers to HLN_LOAD_DATA
    std::vector<std::string> asked;
    int completes = 0;
    // Static because ParentProc is a plain window callback with no fixture object to reach.
    static std::vector<ParentMessage>* parentLog;
    std::vector<ParentMessage> log;

    void SetUp() override
    {
        // Set before the parent exists, since its window procedure already runs during creation.
        parentLog = &log;
        WNDCLASSA wc{};
        wc.lpfnWndProc = &ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PageFixtureParent";
        // From the second test in a process on, the class exists already and this call fails
        // harmlessly; the first registration is used.
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "PageFixtureParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        // For a child window the menu argument is the child's id, here 7.
        m_hWnd = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_CHILD, 0, 0, 200, 100, parent,
                                 reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // Needs m_hWnd, and has to come before Load so that the page's requests reach OnLoadData.
        SetCallback();
    }

    void TearDown() override
    {
        // A test may have destroyed windows itself, so the handle is checked first.
        if (IsWindow(parent))
            DestroyWindow(parent);  // destroys the page window too
        parentLog = nullptr;
    }

    bool Load(const std::string& html)
    {
        return HTMLayoutLoadHtml(m_hWnd, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()));
    }

    htmlayout::dom::element Root() { return htmlayout::dom::element::root_element(m_hWnd); }
    htmlayout::dom::element ById(const char* id)
    {
        // wchar_t has 16 bits on Windows, which allows the cast. The temporary string lives until
        // the call returns.
        return Root().find_by_attribute("id", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(id).c_str()));
    }

    static void Pump()
    {
        MSG m;
        // Takes messages for any window of this thread and returns as soon as the queue is empty,
        // without waiting for later timers.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    // Host overrides.
    LRESULT OnLoadData(LPNMHL_LOAD_DATA nm)
    {
        const std::string url = htmlayout::U16ToAnsi(htmlayout::U16(nm->uri));
        asked.push_back(url);
        auto it = files.find(url);
        if (it == files.end()) {
            // An unknown URL is still answered, with null data and size 0, and stays visible in
            // asked.
            HTMLayoutDataReady(m_hWnd, nm->uri, nullptr, 0);
        } else {
            HTMLayoutDataReady(m_hWnd, nm->uri, reinterpret_cast<LPBYTE>(&it->second[0]),
                               static_cast<DWORD>(it->second.size()));
        }
        return LOAD_OK;
    }
    LRESULT OnDocumentComplete()
    {
        ++completes;
        return 0;
    }

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Without a log the message falls through to the default procedure.
        if (msg == kPageElementMessage && parentLog) {
            const auto* n = reinterpret_cast<const htmlayout::element_notify*>(lParam);
            parentLog->push_back({msg, wParam, n->code, htmlayout::U16(n->id)});
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
};

inline std::u16string Text(const htmlayout::dom::element& e)
{
    return e.text();
}
inline std::u16string AttrOf(const htmlayout::dom::element& e, const char* name)
{
    return htmlayout::U16(e.get_attribute(name));
}

}  // namespace htmlayout_test
