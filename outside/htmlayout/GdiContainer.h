// Measures and draws pages with GDI: fonts resolved to installed faces (a CJK face where the
// page names none or the face lacks a character), colours, backgrounds and background images,
// borders, list markers, images and clipping, and the marks of the form controls.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/PageContainer.h"

namespace htmlayout {

class GdiContainer : public hl::PageContainer {
public:
    GdiContainer();
    ~GdiContainer() override;
    GdiContainer(const GdiContainer&) = delete;
    GdiContainer& operator=(const GdiContainer&) = delete;

    // The face that stands in for Chinese text and for pages that name no installed face.
    static const std::u16string& CjkFace();
    // The first installed face of a CSS font list; the CJK face when there is none.
    static std::u16string ResolveFace(const std::string& faces);
    // Height of a row of a list box (its options as the painting lays them out).
    static constexpr int kListRowHeight = 16;
    // The arrow part at the right of a drop-down, the button that opens its list.
    static constexpr int kDropArrowWidth = 16;
    // A 32-bit DIB section, top row first; `bits` gets its pixels.
    static HBITMAP TopDownDib(int width, int height, void** bits);
    // The font of form controls' text.
    HFONT ControlFont();

    // Painting happens between these: `dc` is the surface, `clip` the area being painted.
    void BeginDraw(HDC dc, const RECT& clip);
    void EndDraw();
    // The marks litehtml does not draw: check boxes, radio buttons, drop-down arrows and values,
    // list-box rows, button captions and progress bars. `ox`, `oy`: where the page's origin is.
    void DrawControls(hl::Page& page, const hl::Layout& layout, int ox, int oy);

    void ForgetPictures() override;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr) override {}  // kept for the next layout
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool root) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override;
    void del_clip() override;

private:
    struct Font {
        HFONT font = nullptr;
        HFONT cjk = nullptr;  // same size and weight in the CJK face, for characters the face lacks
        bool isCjk = false;
    };
    // The font that can show all of `text`.
    HFONT FontFor(Font& f, const std::u16string& text);
    HBITMAP BitmapOf(const std::string& url, const hl::Picture** pic);
    void DrawPicture(HDC dc, const std::string& url, int x, int y, int w, int h);
    void ApplyClip();
    void FillBox(HDC dc, int x, int y, int w, int h, COLORREF c);
    void TextIn(HDC dc, const std::u16string& text, const RECT& r, UINT format, COLORREF color);

    HDC measure_;
    HDC pictureDc_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;  // by face, size, weight, style, decoration
    std::map<std::string, HBITMAP> bitmaps_;
    HFONT controlFont_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ dcFont_ = nullptr;  // the surface's font before drawing began
    RECT base_{};
    std::vector<RECT> clips_;
};

}  // namespace htmlayout
