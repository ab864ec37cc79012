/*
 * Keeps scroll positions within the content and shifts the child boxes to match. SetContentSize
 * zeroes the maxima, so SetRect must follow it before ScrollBy can move anything.
 */
#include "vantro/document/HtmlScrollContainer.h"

#include <algorithm>

void HtmlScrollContainer::SetRect(const RECT& r)
{
    rect = r;
    // Content 500 high in a view of 200 gives a maximum of 300; content that fits gives 0.
    maxScrollY_ = std::max(0, contentHeight_ - static_cast<int>(r.bottom - r.top));
    scrollY_ = std::min(scrollY_, maxScrollY_);
    maxScrollX_ = std::max(0, contentWidth_ - static_cast<int>(r.right - r.left));
    scrollX_ = std::min(scrollX_, maxScrollX_);
}

void HtmlScrollContainer::SetContentSize(int width, int height)
{
    contentWidth_ = width;
    contentHeight_ = height;
    scrollX_ = scrollY_ = 0;
    maxScrollX_ = maxScrollY_ = 0;
}

void HtmlScrollContainer::ScrollBy(int dx, int dy)
{
    const int newX = std::max(0, std::min(scrollX_ + dx, std::max(0, maxScrollX_)));
    const int newY = std::max(0, std::min(scrollY_ + dy, std::max(0, maxScrollY_)));
    // Children move by the clamped change: from 100, scrolling 50 with a maximum of 120 moves them
    // by -20.
    const int moveX = scrollX_ - newX;
    const int moveY = scrollY_ - newY;
    scrollX_ = newX;
    scrollY_ = newY;
    if (moveX != 0) {
        for (int i = 0; i < Count(); ++i)
            Child(i)->Offset(moveX, moveY);
    } else if (moveY != 0) {
        for (int i = 0; i < Count(); ++i)
            Child(i)->OffsetY(moveY);
    }
}

void HtmlScrollContainer::ScrollByAndRedraw(int dy)
{
    ScrollBy(0, dy);
    InvalidateSelf();
}
