// Without a window system: no message time, no parent window to notify, no cursor, no drawing.
#include "vantro/document/HtmlRuleElement.h"
#include "vantro/document/HtmlSection.h"

void HtmlSection::OnMouseMove(POINT) {}

void HtmlSection::OnClick(POINT)
{
    pressed = false;
}

void HtmlSection::ApplyCursor() {}

void HtmlSection::Draw(HtmlDC&) {}

void HtmlItemSection::Draw(HtmlDC&) {}

void HtmlRuleSection::Draw(HtmlDC&) {}

void HtmlImageSection::Draw(HtmlDC&) {}

// No window system: no tips.
HtmlTipWindow* HtmlSection::CreateTip(const char*, POINT)
{
    return nullptr;
}

void DestroyTip()
{
    HtmlSectionState& state = TheSectionState();
    state.tipWindow = nullptr;
    state.tipOwner = nullptr;
}

long HtmlMessageTime()
{
    return 0;
}

bool HtmlCtrlDown()
{
    return false;
}

POINT HtmlCursorPosition()
{
    return POINT{0, 0};
}
