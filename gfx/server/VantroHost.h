// The HTML renderer's start and stop as the graphics server calls them: ordinal 1
// (HtmlInitialize, with the program's module) when the server starts and ordinal 15
// (HtmlUninitialize) when it stops. The program's answer loads "Vantro.dll" and binds both ordinals
// at run time; a missing library or ordinal makes Initialize fail with a "[CPP]" line. The speech
// bubbles measure their text through ordinal 13 (HtmlMeasure), bound the same way.
#pragma once

#include <windows.h>

class VantroHost {
public:
    virtual bool Initialize(HINSTANCE module) = 0;
    virtual void Uninitialize() = 0;
    virtual ~VantroHost() = default;

    // The program's answer, bound on first use and kept for the rest of the run.
    static VantroHost& Program();

    // The height of the HTML text laid out `width` pixels wide on dc, into *height; false (and
    // *height unchanged) when the library or its ordinal is missing or the text cannot be laid out.
    static bool Measure(HDC dc, const char* html, int width, int* height);
};
