// A strip of icon items drawn over a dialog control it takes over: it paints the items from the UI
// server's icon strip, shows a tool tip per item and tells its parent about clicks, double clicks,
// right clicks and hovering (WM_NOTIFY). The parent decides what an item does and enables items.
#pragma once

#include <windows.h>

#include <vector>

struct LightElementItem {
    enum { kInert = 0x02, kPressed = 0x04, kHot = 0x08, kDisabled = 0x10, kHidden = 0x20, kFramed = 0x40 };
    UINT flags = 0;
    RECT rect = {0, 0, 0, 0};
    int id = 0;
    UINT tip = 0;   // string resource of the tool tip, 0: none
    int image = 0;  // cell of the 24 x 24 icon strip
    COLORREF frameColour = 0;
};

// What follows the NMHDR of a notification.
struct LightElementNotify {
    NMHDR header;
    LightElementItem* item;
};

class CLightElementCtrl {
public:
    enum : UINT { kClick = 0x8000, kDoubleClick = 0x8001, kRightDown = 0x8002, kHover = 0x8003 };

    // Draws an item's picture from the program's icon strip.
    class Icons {
    public:
        virtual void DrawIcon(HDC dc, const RECT* rect, int image, bool grey) = 0;

    protected:
        ~Icons() = default;
    };

    // Null icons: the items show without pictures.
    explicit CLightElementCtrl(Icons* icons) : icons_(icons) {}
    virtual ~CLightElementCtrl();
    CLightElementCtrl(const CLightElementCtrl&) = delete;
    CLightElementCtrl& operator=(const CLightElementCtrl&) = delete;

    // Takes over the control window, makes the tool tip and builds the items.
    bool Attach(HWND control);
    HWND GetHwnd() const { return hwnd_; }
    LightElementItem* FindItem(int id);
    // The first item (smallest area first) under the point, or null.
    LightElementItem* HitTest(POINT point);
    void SetBackground(COLORREF colour) { background_ = colour; }
    const std::vector<LightElementItem>& Items() const { return items_; }

protected:
    // Fills the list (rectangles from the client area); the strip sorts it and registers the tips.
    virtual void AddItems(const RECT& client) = 0;
    void AddItem(int id, UINT tip, int image, const RECT& rect);

private:
    void BuildItems();
    void Paint(HDC dc);
    void Notify(UINT code, LightElementItem* item);
    void Relay(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

    Icons* icons_;
    HWND hwnd_ = nullptr;
    HWND tip_ = nullptr;
    std::vector<LightElementItem> items_;
    POINT down_ = {-1, -1};
    COLORREF background_ = RGB(255, 255, 255);
};
