// Without a window system: no shared GDI objects, no resources, nothing is drawn.
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlScrollContainer.h"

void ReleaseSharedPainting() {}

HMODULE ProcessModule()
{
    return nullptr;
}

bool HtmlDocument::LoadResource(HMODULE, const char*)
{
    return false;
}

void HtmlDocument::Draw(HtmlDC&) {}

void HtmlScrollContainer::Draw(HtmlDC&) {}

void HtmlScrollContainer::DrawChildren(HtmlDC&) {}
