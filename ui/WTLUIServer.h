// The UI server: the colour table of the program's windows.
#pragma once

#include <windows.h>

class WTLUIServer {
public:
    // Draws the program's icons for the skinned controls and the "felbixicon" behaviour.
    class UICanvasHelper {
    public:
        virtual void DrawIcon(HDC dc, const RECT* destination, int cell, bool grey) = 0;
        virtual ~UICanvasHelper() = default;
        virtual void DrawAvatar(HDC dc, const RECT* destination, int cell, bool grey) = 0;
    };

    WTLUIServer();
    ~WTLUIServer();
    WTLUIServer(const WTLUIServer&) = delete;
    WTLUIServer& operator=(const WTLUIServer&) = delete;

    // A colour of the table; 74 to 77 are the owner-drawn menu's margin, background, text and
    // selection colours.
    COLORREF GetColor(int index);

    // Installs and removes the icon-strip object; the caller keeps it alive while installed.
    void SetCanvasHelper(UICanvasHelper* helper) { canvas_ = helper; }
    void ClearCanvasHelper() { canvas_ = nullptr; }
    UICanvasHelper* GetCanvasHelper() const { return canvas_; }

private:
    UICanvasHelper* canvas_ = nullptr;
};
