// Without a window system nothing is drawn.
#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlTextElement.h"

void HtmlBoxContainer::Draw(HtmlDC&) {}

void HtmlTextBox::Draw(HtmlDC&) {}

void HtmlBackgroundBox::Draw(HtmlDC&) {}
