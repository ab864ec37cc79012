// Links: one per '<a href>' and layout, owned by the document. Every box placed while a link is
// current joins it, so the boxes of a link that wrapped over several lines share one tooltip,
// one hover highlight and one focus frame.
#pragma once

#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"
#include "vantro/document/HtmlSection.h"

class HtmlLink : public HtmlFocusItem {
public:
    HtmlLink(HtmlDocument* document, const HtmlString& href, const HtmlString& title, const HtmlString& id,
             COLORREF colour, COLORREF hoverColour, bool hasTitle);
    virtual ~HtmlLink() = default;

    void SetFocused(bool on) override;
    void Activate() override;
    void Invalidate() override;
    bool HasFocus() override { return focused; }
    // The bounding box of the link's boxes (empty without boxes).
    void GetRect(RECT* out) override;
    bool IsInGroup(const char*) override { return false; }
    const char* GroupName() override { return nullptr; }
    bool IsTabStop() override { return true; }

    HtmlString href;
    bool hasTitle;
    HtmlString title;
    HtmlString id;
    COLORREF colour;
    COLORREF hoverColour;
    std::vector<HtmlItemSection*> boxes;
    bool focused = false;
    HtmlDocument* document;
};

// The box joins the link: hand cursor, the link's title (else its href) as the box's title.
void AttachBox(HtmlItemSection* box, HtmlLink* link);
// Every box of the link hovers (or stops hovering) and is redrawn.
void SetBoxesHover(HtmlLink* link, bool on);
// The hover colour of the box's link; RGB(29, 49, 149) for a box without a link.
COLORREF HoverColour(const HtmlItemSection* box);
// The link holding the box, or none.
HtmlLink* LinkOfBox(HtmlDocument* document, const HtmlItemSection* box);
// No program opens links by itself: always false.
bool OpenLinkExternally(const char* href, int showMode);

#ifdef _WIN32
// The union of the link's box rectangles as a new region for the caller; none without boxes.
HRGN LinkRegion(HtmlLink* link);
// The dotted focus frame around the link while the document shows focus cues.
void FocusFrame(HtmlLink* link, HtmlDC& dc);
// The region of the first link whose id equals the given one without case; none for an empty or
// unknown id.
HRGN ItemRegion(HtmlDocument* document, const char* id);
#endif
