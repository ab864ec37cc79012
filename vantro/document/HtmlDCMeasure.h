// Laying out against a real drawing context (Wine build).
#pragma once

#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/paint/HtmlDC.h"

// Lets a layout measure through a real drawing context by passing each question on to it. It keeps
// only a reference, so the context must outlive it.
class HtmlDCMeasure : public HtmlMeasureDC {
public:
    explicit HtmlDCMeasure(HtmlDC& dc) : dc_(dc) {}

    const HtmlCharWidths* SelectFont(const HtmlFontRecord& record) override;
    const HtmlCharWidths* CurrentFont() const override { return dc_.font; }
    int FontHeight(int size, int zoom) override;
    int PixelsPerInchX() override;
    int ScaleX(int value) override;
    int ScaleY(int value) override;
    HtmlDC* Painter() override { return &dc_; }

private:
    HtmlDC& dc_;
};
