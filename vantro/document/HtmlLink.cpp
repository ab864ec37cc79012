/*
 * Keeps the boxes of a link acting as one item. Layout fills the list through AttachBox, which
 * also stores the link in the box; focus, hover and redraw then loop over that list. The pointers
 * are plain ones and nothing here removes a box from its link.
 */
#include "vantro/document/HtmlLink.h"

#include <algorithm>

#include "vantro/document/HtmlDocument.h"

HtmlLink::HtmlLink(HtmlDocument* doc, const HtmlString& target, const HtmlString& text, const HtmlString& name,
                   COLORREF linkColour, COLORREF hover, bool titled)
    : href(target), hasTitle(titled), title(text), id(name), colour(linkColour), hoverColour(hover), document(doc)
{
}

// Hover is cleared both when focus arrives and when it leaves.
void HtmlLink::SetFocused(bool on)
{
    focused = on;
    for (HtmlItemSection* box : boxes) {
        box->hover = false;
        box->InvalidateSelf();
    }
}

void HtmlLink::Activate()
{
    if (document)
        document->FollowLink(this);
}

void HtmlLink::Invalidate()
{
    for (HtmlItemSection* box : boxes)
        box->InvalidateSelf();
}

void HtmlLink::GetRect(RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    bool first = true;
    for (HtmlItemSection* box : boxes) {
        const RECT& r = box->rect;
        // Empty boxes are skipped, as their position would stretch the result.
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        // The first real box replaces the zero rectangle, which would otherwise pull left and top
        // to 0. Boxes (10, 0, 50, 20) and (0, 20, 30, 40) give (0, 0, 50, 40).
        if (first) {
            *out = r;
            first = false;
            continue;
        }
        out->left = std::min(out->left, r.left);
        out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right);
        out->bottom = std::max(out->bottom, r.bottom);
    }
}

void AttachBox(HtmlItemSection* box, HtmlLink* link)
{
    box->link = link;
    box->cursor = HtmlSection::kHandCursor;
    // A link with hasTitle set and an empty title does not fall back to its href.
    if (link->hasTitle)
        box->title = link->title;
    else if (!link->href.IsEmpty())
        box->title = link->href;
    link->boxes.push_back(box);
}

void SetBoxesHover(HtmlLink* link, bool on)
{
    for (HtmlItemSection* box : link->boxes) {
        box->hover = on;
        box->InvalidateSelf();
    }
}

COLORREF HoverColour(const HtmlItemSection* box)
{
    return box->link ? box->link->hoverColour : RGB(29, 49, 149);
}

// Compares addresses only and never reads the box; the cost grows with all boxes of all links.
HtmlLink* LinkOfBox(HtmlDocument* document, const HtmlItemSection* box)
{
    for (size_t i = 0; i < document->LinkCount(); ++i) {
        HtmlLink* link = document->Link(i);
        if (std::find(link->boxes.begin(), link->boxes.end(), box) != link->boxes.end())
            return link;
    }
    return nullptr;
}

bool OpenLinkExternally(const char*, int)
{
    return false;
}
