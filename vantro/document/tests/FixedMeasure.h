// Fixed font measures for layout tests: every byte is 10 pixels wide; sizes 1-4 have ascent 12
// and line height 16, sizes 5-7 ascent 20 and line height 26; 96 pixels per inch.
#pragma once

#include "vantro/document/HtmlMeasureDC.h"

class FixedMeasure : public HtmlMeasureDC {
public:
    FixedMeasure()
    {
        Fill(small_, 12, 16);
        Fill(large_, 20, 26);
    }
    const HtmlCharWidths* SelectFont(const HtmlFontRecord& record) override
    {
        current_ = record.height <= -20 ? &large_ : &small_;
        return current_;
    }
    const HtmlCharWidths* CurrentFont() const override { return current_; }
    int FontHeight(int size, int) override { return -4 * (size > 0 ? size : 3); }
    int PixelsPerInchX() override { return 96; }
    int ScaleX(int value) override { return value; }
    int ScaleY(int value) override { return value; }

private:
    static void Fill(HtmlCharWidths& font, int ascent, int lineHeight)
    {
        for (int& width : font.widths)
            width = 10;
        font.ascent = ascent;
        font.lineHeight = lineHeight;
        font.avgCharWidth = 10;
    }
    HtmlCharWidths small_;
    HtmlCharWidths large_;
    const HtmlCharWidths* current_ = nullptr;
};
