// The host templates over a minimal window holder (the ATL/WTL layer provides the real one).
#include "outside/htmlayout/htmlayout.h"
#include "testing/gtest.h"

namespace htmlayout_test {
namespace {

struct PlainWindow {
    HWND m_hWnd = nullptr;
};

class Page : public WTL::CHTMLayoutCtrlT<PlainWindow>, public WTL::CHTMLayoutHost<Page> {
public:
    LRESULT OnLoadData(LPNMHL_LOAD_DATA nm)
    {
        ++loads;
        static char css[] = "#x { behavior: hyperlink }";
        nm->outData = css;  // answered in the record instead of through HTMLayoutDataReady
        nm->outDataSize = sizeof css - 1;
        return LOAD_OK;
    }
    LRESULT OnDocumentComplete()
    {
        ++completes;
        return 0;
    }
    int loads = 0;
    int completes = 0;
};

TEST(HostTemplates, ControlLoadsAndHostAnswers)
{
    Page page;
    RECT rc{0, 0, 100, 50};
    ASSERT_NE(page.Create(nullptr, rc, nullptr, WS_POPUP), nullptr);
    page.SetCallback();
    const char html[] = "<link rel=stylesheet href=a.css><a id=x href=y>link</a>";
    ASSERT_TRUE(page.LoadHtml(reinterpret_cast<const BYTE*>(html), sizeof html - 1));
    EXPECT_EQ(page.loads, 1);
    EXPECT_EQ(page.completes, 1);
    htmlayout::dom::element root(page.GetRootElement());
    htmlayout::dom::element x = root.find_first("#x");
    ASSERT_TRUE(x.is_valid());
    // The default attach found the stock behaviour by the sheet's name: it reacts to a click.
    MOUSE_PARAMS p{};
    p.cmd = MOUSE_UP;
    p.target = x;
    p.button_state = MAIN_MOUSE_BUTTON;
    EXPECT_EQ(htmlayout::behavior::find("hyperlink")->handle(x, HANDLE_MOUSE, &p), TRUE);
    EXPECT_TRUE(x.get_state(STATE_VISITED));
    EXPECT_EQ(htmlayout::behavior::find("no-such"), nullptr);
    DestroyWindow(page.m_hWnd);
}

}  // namespace
}  // namespace htmlayout_test
