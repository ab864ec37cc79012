/*
 * Converts colours between red, green and blue bytes and hue, saturation and lightness, and tints
 * pixels with the result. A getter first calls MakeRgb or MakeHsl, which works out the side it
 * needs and sets that side's flag so later reads skip the work. Reading can therefore change the
 * object, which is why the helpers take colours by value. ApplyTone builds its table through
 * FromHsl before it writes to a pixel.
 */
#include "gfx/anim/HslColor.h"

#include <algorithm>
#include <cstdio>

namespace {

uint8_t ToByte(float value)
{
    // The conversion keeps inside a byte also for a lightness a hair above 1.
    const float scaled = value * 255.0f;
    // The negated test also catches NaN, whose cast to a byte would be undefined.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

// Over the hue circle the value climbs from m1 to m2 in 0..60, holds until 180, falls back by 240
// and then stays at m1. One turn of correction is enough for a hue in 0..360, as MakeRgb shifts it
// by 120 at most.
float Channel(float m1, float m2, float h)
{
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    if (h < 60.0f)
        return m1 + (m2 - m1) * h / 60.0f;
    if (h < 180.0f)
        return m2;
    if (h < 240.0f)
        return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    return m1;
}

}  // namespace

HslColor::HslColor(uint8_t red, uint8_t green, uint8_t blue) : red_(red), green_(green), blue_(blue) {}

HslColor HslColor::FromHsl(float hue, float saturation, float lightness)
{
    HslColor color;
    color.hue_ = hue;
    color.saturation_ = saturation;
    color.lightness_ = lightness;
    color.hslValid_ = 1;
    // A new object starts with its bytes marked valid, so without this the getters would return
    // black.
    color.rgbValid_ = 0;
    return color;
}

uint8_t HslColor::Red()
{
    MakeRgb();
    return red_;
}

uint8_t HslColor::Green()
{
    MakeRgb();
    return green_;
}

uint8_t HslColor::Blue()
{
    MakeRgb();
    return blue_;
}

float HslColor::Hue()
{
    MakeHsl();
    return hue_;
}

float HslColor::Saturation()
{
    MakeHsl();
    return saturation_;
}

float HslColor::Lightness()
{
    MakeHsl();
    return lightness_;
}

void HslColor::MakeHsl()
{
    if (hslValid_)
        return;
    hslValid_ = 1;
    const int r = red_;
    const int g = green_;
    const int b = blue_;
    const int maxC = std::max(r, std::max(g, b));
    const int minC = std::min(r, std::min(g, b));
    lightness_ = static_cast<float>(maxC + minC) / 510.0f;
    // Greys leave here because d would be 0 and is a divisor below.
    if (maxC == minC) {
        hue_ = 0.0f;
        saturation_ = 0.0f;
        return;
    }
    const float d = static_cast<float>(maxC - minC);
    // For 255, 128, 128 the lightness is 383/510, so saturation is 127 / (510 - 383) = 1.
    saturation_ = lightness_ <= 0.5f ? d / static_cast<float>(maxC + minC) : d / static_cast<float>(510 - maxC - minC);
    // Tested in this order: with two channels at the maximum the later one decides.
    if (r == maxC)
        hue_ = 60.0f * (6.0f + static_cast<float>(g - b) / d);
    if (g == maxC)
        hue_ = 60.0f * (2.0f + static_cast<float>(b - r) / d);
    if (b == maxC)
        hue_ = 60.0f * (4.0f + static_cast<float>(r - g) / d);
    // Red's offset of 6 keeps the hue positive when blue exceeds green. Pure red gives exactly 360
    // and stays there.
    if (hue_ > 360.0f)
        hue_ -= 360.0f;
}

void HslColor::MakeRgb()
{
    if (rgbValid_)
        return;
    rgbValid_ = 1;
    if (saturation_ == 0.0f) {
        red_ = green_ = blue_ = ToByte(lightness_);
        return;
    }
    const float l = lightness_;
    const float s = saturation_;
    // m1 and m2 lie evenly around the lightness: l = 0.75 and s = 1 give m2 = 1 and m1 = 0.5.
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    red_ = ToByte(Channel(m1, m2, hue_ + 120.0f));
    green_ = ToByte(Channel(m1, m2, hue_));
    blue_ = ToByte(Channel(m1, m2, hue_ - 120.0f));
}

bool ParseToneColor(const std::string& text, HslColor& color)
{
    int r = 0;
    int g = 0;
    int b = 0;
    // The width limit splits "255000128" into 255, 0 and 128. Empty text returns EOF, which is
    // also below 3.
    if (std::sscanf(text.c_str(), "%3d%3d%3d", &r, &g, &b) < 3) {
        color = HslColor();
        return false;
    }
    auto byte = [](int v) { return static_cast<uint8_t>(std::min(255, std::max(0, v))); };
    color = HslColor(byte(r), byte(g), byte(b));
    return true;
}

HslColor BlendToneColor(HslColor from, HslColor to, float f)
{
    auto mix = [f](uint8_t a, uint8_t b) {
        const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * f;
        if (!(v > 0.0f))
            return uint8_t{0};
        return v >= 255.0f ? uint8_t{255} : static_cast<uint8_t>(v);
    };
    return HslColor(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()));
}

void ApplyTone(uint8_t* pixels, size_t count, HslColor tone)
{
    const float hue = tone.Hue();
    const float saturation = tone.Saturation();
    // Every pixel of one grey value gets the same colour: work the 256 out once.
    uint8_t table[256][3];
    for (int gray = 0; gray < 256; ++gray) {
        HslColor c = HslColor::FromHsl(hue, saturation, static_cast<float>(gray) / 255.0f);
        table[gray][0] = c.Blue();
        table[gray][1] = c.Green();
        table[gray][2] = c.Red();
    }
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        // The weights add up to 100, so the index cannot pass 255.
        const int gray = (11 * p[0] + 30 * p[2] + 59 * p[1]) / 100;
        p[0] = table[gray][0];
        p[1] = table[gray][1];
        p[2] = table[gray][2];
    }
}
