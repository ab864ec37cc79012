// A colour kept as red, green and blue bytes and as hue (degrees), saturation and lightness
// (0 to 1); whichever side was set, the other is worked out on its first read. The "tone" filter
// tints a picture with it: every pixel takes the tone's hue and saturation and keeps its own
// lightness and alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HslColor {
public:
    HslColor() = default;
    HslColor(uint8_t red, uint8_t green, uint8_t blue);
    static HslColor FromHsl(float hue, float saturation, float lightness);

    uint8_t Red();
    uint8_t Green();
    uint8_t Blue();
    float Hue();
    float Saturation();
    float Lightness();

private:
    void MakeRgb();
    void MakeHsl();

    uint8_t red_ = 0;
    uint8_t green_ = 0;
    uint8_t blue_ = 0;
    float hue_ = 0.0f;
    float saturation_ = 0.0f;
    float lightness_ = 0.0f;
    uint8_t rgbValid_ = 1;
    uint8_t hslValid_ = 0;
};

// A tone colour as the filter's parameters write it: three numbers of up to three digits each
// ("255000128" or "255 0 128"), each kept inside 0..255. False, and black, when fewer than three
// are read.
bool ParseToneColor(const std::string& text, HslColor& color);

// The colour f of the way from `from` to `to`, per channel, kept inside 0..255 and truncated.
HslColor BlendToneColor(HslColor from, HslColor to, float f);

// Tints count pixels of blue, green, red and alpha bytes: each gets the tone's hue and saturation
// with the lightness of its grey value (11 blue, 30 red, 59 green per hundred); alpha stays.
void ApplyTone(uint8_t* pixels, size_t count, HslColor tone);
