#include "ui/CHtmlPetStatus.h"

#include <cstdio>
#include <map>
#include <string>

#include "foundation/data/CTextRes.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"
#include "ui/PetStatusTexts.h"

namespace {

std::string Fraction(int value, int maximum)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", value, maximum);
    return text;
}

// The mood texts of "ui.txt"; empty when the entry cannot be read.
std::map<int, std::string> LoadMoodTable()
{
    try {
        CTextRes ui("config.zip", "ui.txt");
        std::map<int, std::string> table = ReadMoodTable(ui.GetText());
        ui.Release();
        return table;
    } catch (const char*) {
        return {};
    }
}

}  // namespace

void CHtmlPetStatus::ShowTip(int show)
{
    if (!m_hWnd)
        return;
    ShowWindow(show);
    if (show == SW_HIDE) {
        KillTimer(kHideTimer);
        return;
    }
    if (PageHandle())
        ::SetForegroundWindow(PageHandle());
    // The pointer that opened the panel is over the tray, not over the panel: the panel goes
    // shortly after unless the pointer comes onto it.
    SetTimer(kHideTimer, kHideDelayMs);
}

void CHtmlPetStatus::ArmHideTimer()
{
    if (m_hWnd)
        SetTimer(kHideTimer, kHideDelayMs);
}

void CHtmlPetStatus::Refresh()
{
    HWND page = PageHandle();
    if (!page)
        return;
    PetStatusFacts pet;
    if (source_)
        source_->GetPetStatus(pet);

    ReplaceInTextById(page, "petnick", "$nickname", pet.nickname.c_str());
    ReplaceInTextById(page, "chenghao", "$chenghao", "");
    htmlayout::dom::element root = htmlayout::dom::element::root_element(page);
    htmlayout::dom::element levelType = root.find_by_attribute("id", L"leveltype");
    if (levelType.is_valid()) {
        ReplaceNumberInLeafTexts(levelType, "$level", pet.level);
        ReplaceInLeafTexts(levelType, "$petype", PetTypeName(pet.species));
    }
    const std::string status = PetStatusLine(pet.statusText);
    ReplaceInTextById(page, "petstat", "$petstatus", status.c_str());
    ReplaceInTextById(page, "petstat", "$lefttime", "");

    SetProgressById(page, "tili", pet.stamina, pet.staminaMax);
    SetProgressById(page, "qingjie", pet.cleanliness, pet.cleanlinessMax);
    SetProgressById(page, "wenbao", pet.satiety, pet.satietyMax);
    SetProgressById(page, "jiankang", pet.health, pet.healthMax);
    SetProgressById(page, "exp", pet.expSpan - pet.expStillNeeded, pet.expSpan);

    htmlayout::dom::element numbers = root.find_by_attribute("id", L"apDiv1");
    if (numbers.is_valid()) {
        ReplaceNumberInLeafTexts(numbers, "$jinyan", ExpPercent(pet.expStillNeeded, pet.expSpan));
        SetTextByIdIn(numbers, "texttili", Fraction(pet.stamina, pet.staminaMax).c_str());
        SetTextByIdIn(numbers, "textwenbao", Fraction(pet.satiety, pet.satietyMax).c_str());
        SetTextByIdIn(numbers, "textqingjie", Fraction(pet.cleanliness, pet.cleanlinessMax).c_str());
        SetTextByIdIn(numbers, "textjiankang", Fraction(pet.health, pet.healthMax).c_str());
    }
    ReplaceInTextById(page, "addtion0", "$addtionstat", "");
    ReplaceInTextById(page, "addtion1", "$addtiontime", "");

    SetTextById(page, "qingxu", MoodForPower(LoadMoodTable(), pet.power).c_str());
    UpdateRootElement(page);
}

LRESULT CHtmlPetStatus::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    const LONG_PTR exStyle = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_TOOLWINDOW))
        ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
    // Without a readable tray (another desktop shell, or none) the panel opens at the cursor.
    if (!FindTrayIconRect(m_hWnd, "Felbix"))
        PlaceNearCursor(m_hWnd);
    Refresh();
    return result;
}

LRESULT CHtmlPetStatus::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    RECT rc{};
    GetWindowRect(&rc);
    SetPosition(rc.left, rc.top);
    DestroyWindow();
    return 0;
}

LRESULT CHtmlPetStatus::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // A pending hide starts over; the timer itself keeps the panel while the pointer is on it. Moves
    // also come when windows change under a resting pointer, and the leave they ask for may go to
    // the page: without a running timer the panel would never go.
    if (IsWindowVisible())
        SetTimer(kHideTimer, kHideDelayMs);
    POINT cursor{};
    GetCursorPos(&cursor);
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = WindowFromPoint(cursor);
    track.dwHoverTime = 3000;
    if (track.hwndTrack)
        TrackMouseEvent(&track);
    // Dragging the panel stays the template's.
    handled = FALSE;
    return 0;
}

LRESULT CHtmlPetStatus::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT page{};
    if (PageHandle())
        ::GetWindowRect(PageHandle(), &page);
    if (!PtInRect(&page, cursor))
        SetTimer(kHideTimer, kHideDelayMs);
    return 0;
}

LRESULT CHtmlPetStatus::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kHideTimer) {
        handled = FALSE;
        return 0;
    }
    // Only while the pointer is off the panel: a pointer resting on the page sends the skin no moves.
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT skin{}, page{};
    GetWindowRect(&skin);
    if (PageHandle())
        ::GetWindowRect(PageHandle(), &page);
    if (PtInRect(&skin, cursor) || PtInRect(&page, cursor))
        return 0;
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CHtmlPetStatus::OnActivate(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    handled = FALSE;
    if (LOWORD(wParam) == WA_INACTIVE && reinterpret_cast<HWND>(lParam) != PageHandle())
        ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CHtmlPetStatus::OnShowWindow(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    BOOL ignored = TRUE;
    Base::OnShowWindow(uMsg, wParam, lParam, ignored);
    if (PageHandle())
        ::PostMessageA(PageHandle(), uMsg, wParam, lParam);
    return 0;
}

LRESULT CHtmlPetStatus::OnRefreshPage(UINT, WPARAM, LPARAM, BOOL&)
{
    if (GetPageWindow())
        GetPageWindow()->LoadPageFromArchive(GetPageName().c_str());
    Refresh();
    return 0;
}
