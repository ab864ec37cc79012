// A box container whose content scrolls: the view rectangle shows a window of the content,
// and scrolling moves every child box, so boxes always stand in view coordinates.
#pragma once

#include "vantro/document/HtmlBoxContainer.h"

class HtmlScrollContainer : public HtmlBoxContainer {
public:
    explicit HtmlScrollContainer(HtmlSectionKind kind = HtmlSectionKind::Container) : HtmlBoxContainer(kind) {}
    ~HtmlScrollContainer() override = default;

    // Clamps both scroll positions to the content that the new view leaves hidden.
    void SetRect(const RECT& r) override;
    // Draws the children that meet the update rectangle, clipped to the view.
    void Draw(HtmlDC& dc) override;

    // Both positions and both maxima go back to 0.
    void SetContentSize(int width, int height);
    // Clamped to 0 … maximum; the children move the other way.
    void ScrollBy(int dx, int dy);
    void ScrollToY(int y) { ScrollBy(0, y - scrollY_); }
    void ScrollToX(int x) { ScrollBy(x - scrollX_, 0); }
    void ScrollByAndRedraw(int dy);
    int ScrollY() const { return scrollY_; }
    int ScrollX() const { return scrollX_; }
    int MaxScrollY() const { return maxScrollY_; }
    int MaxScrollX() const { return maxScrollX_; }

protected:
    // The children inside the view (no clipping of its own).
    void DrawChildren(HtmlDC& dc);

private:
    int scrollY_ = 0;
    int maxScrollY_ = 0;
    int contentHeight_ = 0;
    int scrollX_ = 0;
    int maxScrollX_ = 0;
    int contentWidth_ = 0;
};
