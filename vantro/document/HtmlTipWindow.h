// The hover tip: a small borderless popup that shows a section's title as HTML below and right
// of the pointer, in the tooltip colours, until the pointer moves on, a key or button is
// pressed, or its owner goes. At most one exists (TheSectionState().tipWindow).
#pragma once

#include <windows.h>

#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/text/HtmlString.h"
#include "vantro/paint/HtmlDefaults.h"

class HtmlDocument;

constexpr const char* kTipWindowClass = "RICH_Window_Class_001-Tip";

class HtmlTipWindow : public HtmlBoxContainer {
public:
    // Lays the text out and shows the window without activating it; Window() is null when the
    // window could not be made (the caller then deletes the object).
    HtmlTipWindow(HtmlSection* owner, const char* text, POINT screen);
    ~HtmlTipWindow() override;

    void SetRect(const RECT& r) override;
    void Draw(HtmlDC& dc) override;
    void Invalidate(const RECT* r) override;
    HWND GetWindow() override { return window_; }

    HWND Window() const { return window_; }
    HtmlDocument* Document() const { return document_; }
    const HtmlString& Text() const { return text_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HtmlDefaults defaults_;
    HtmlDocument* document_;
    HtmlString text_;
    HWND window_ = nullptr;
};

// Registers the tip's window class for the module once; true when it is registered.
bool RegisterTipWindowClass(HINSTANCE module);
