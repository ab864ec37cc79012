// The UI server: the skin colours of the native windows, read once from "data\colorconfig.ini",
// and the drawing helpers that use them (gradients, the skinned dialog button, edit borders, icon
// cells). One instance, owned by MainServer and reachable through Instance().
#pragma once

#include <windows.h>

#include <array>
#include <string>

class WTLUIServer {
public:
    // Draws the program's icons for the skinned controls and the "felbixicon" behaviour.
    class UICanvasHelper {
    public:
        virtual void DrawIcon(HDC dc, const RECT* destination, int cell, bool grey) = 0;
        virtual ~UICanvasHelper() = default;
        virtual void DrawAvatar(HDC dc, const RECT* destination, int cell, bool grey) = 0;
    };

    enum {
        kColorCount = 78,
        // Read from the system on every request, never from the file.
        kColorButtonFace = 8,
        // What any index outside the table gives.
        kColorOutside = 0xFFFFFF,
    };

    // Reads the colour file in the program's data folder.
    WTLUIServer();
    // Reads the given colour file instead (a missing file leaves every colour black).
    explicit WTLUIServer(const std::string& colorFile);
    virtual ~WTLUIServer();
    WTLUIServer(const WTLUIServer&) = delete;
    WTLUIServer& operator=(const WTLUIServer&) = delete;

    // The live instance, or null.
    static WTLUIServer* Instance();
    // The colour file beside the program: "<program folder>data\colorconfig.ini".
    static std::string DefaultColorFile();

    // A colour of the table (0x00BBGGRR); 74 to 77 are the owner-drawn menu's margin, background,
    // text and selection colours. White outside 0 to 77.
    COLORREF GetColor(int index);

    // Installs and removes the icon-strip object; the caller keeps it alive while installed.
    void SetCanvasHelper(UICanvasHelper* helper) { canvas_ = helper; }
    void ClearCanvasHelper() { canvas_ = nullptr; }
    UICanvasHelper* GetCanvasHelper() const { return canvas_; }

    // Cell `cell` of the 24 x 24 icon strip into the rectangle, greyed when asked; nothing without
    // a canvas helper.
    void DrawIcon(HDC dc, const RECT* destination, int cell, bool grey);
    // One vertical gradient rectangle from `top` to `bottom`.
    static void GradientV(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
    // The skinned push button of the light dialogs, from its owner-draw record.
    void DrawButton(const DRAWITEMSTRUCT* item);
    // The double frame of a skinned edit control, in colour 4 when highlighted, else 5.
    void DrawEditBorder(HWND window, bool highlight);

private:
    void LoadColors(const std::string& colorFile);

    std::array<COLORREF, kColorCount> colors_{};
    // Kept beside the table, not in it: a pointer does not fit a colour's word.
    UICanvasHelper* canvas_ = nullptr;
};
