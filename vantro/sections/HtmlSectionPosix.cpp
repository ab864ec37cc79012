// Without a window system: no message time, no parent window to notify, no cursor, no drawing.
#include "vantro/sections/HtmlRuleElement.h"
#include "vantro/sections/HtmlSection.h"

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
