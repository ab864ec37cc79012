/*
 * Measures and paints a litehtml page with GDI, and paints the form controls that have no window
 * of their own. Text is measured on a private memory DC, so layout can run without a paint in
 * progress, and the same font choice serves measuring and drawing. A paint is bracketed by
 * BeginDraw and EndDraw; the clip stack and the control drawing work on the DC remembered between
 * them, while the litehtml drawing callbacks use the DC they are given. Fonts are cached until the
 * container dies, picture bitmaps until the pictures are forgotten.
 */
#include "outside/htmlayout/GdiContainer.h"

#include <algorithm>

#include "foundation/core/TextSplit.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/Utf.h"

namespace htmlayout {

namespace {

// Preferred face for Chinese text, taken when it is installed. The fallback below is used without
// such a check. The chosen one also serves pages whose font list names no installed face.
const char16_t kCjkFaceName[] = u"WenQuanYi Micro Hei";
const char16_t kCjkFallbackName[] = u"SimSun";

// Alpha is dropped here. Text, backgrounds and borders are skipped at alpha 0 by their callers,
// and with any other alpha they paint solid.
COLORREF Rgb(const litehtml::web_color& c)
{
    return RGB(c.red, c.green, c.blue);
}

// Called only when the face exists, so the first call is the answer; returning 0 ends the
// enumeration.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Answers are kept for the life of the process, so a font installed after the first question about
// it is not noticed. Empty names and names of LF_FACESIZE (32) characters or more count as not
// installed, because the name needs room for its terminating zero.
bool FaceInstalled(const std::u16string& face)
{
    static std::map<std::u16string, bool> known;
    auto it = known.find(face);
    if (it != known.end())
        return it->second;
    bool found = false;
    if (!face.empty() && face.size() < LF_FACESIZE) {
        LOGFONTW lf{};
        // DEFAULT_CHARSET together with a face name asks for that face in any character set.
        lf.lfCharSet = DEFAULT_CHARSET;
        std::copy(face.begin(), face.end(), reinterpret_cast<char16_t*>(lf.lfFaceName));
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
    }
    known[face] = found;
    return found;
}

// The caller owns the returned font. The name is cut to 31 characters, and the zeroed structure
// supplies the terminator.
HFONT MakeFont(const std::u16string& face, int size, int weight, bool italic, unsigned decoration)
{
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading, which is how CSS
    // counts a font size; a positive one would select a smaller font.
    lf.lfHeight = -size;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy(face.begin(), face.begin() + n, reinterpret_cast<char16_t*>(lf.lfFaceName));
    return CreateFontIndirectW(&lf);
}

bool AllAscii(const std::u16string& s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

}  // namespace

// The caller owns the bitmap, and `bits` is valid only as long as the bitmap lives. At 32 bits per
// pixel the rows have no padding, so width * height pixels can be copied in one run.
HBITMAP GdiContainer::TopDownDib(int width, int height, void** bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

GdiContainer::GdiContainer() : measure_(CreateCompatibleDC(nullptr)), pictureDc_(CreateCompatibleDC(nullptr)) {}

// The fonts can be deleted here because each method that selects one into measure_ puts the old
// object back before it returns.
GdiContainer::~GdiContainer()
{
    ForgetPictures();
    for (auto& [key, f] : fonts_) {
        // For a CJK face both members hold the same handle, which must be deleted only once.
        if (f->cjk && f->cjk != f->font)
            DeleteObject(f->cjk);
        DeleteObject(f->font);
    }
    if (controlFont_)
        DeleteObject(controlFont_);
    DeleteDC(measure_);
    DeleteDC(pictureDc_);
}

// The choice is made on the first call and then holds for the whole process, so comparing a face
// with this one gives a steady answer for cached fonts.
const std::u16string& GdiContainer::CjkFace()
{
    static const std::u16string face = FaceInstalled(kCjkFaceName) ? kCjkFaceName : kCjkFallbackName;
    return face;
}

// Takes the first installed face of a CSS font list. For a list of 'Abc', "Def" and serif, the
// blanks and quotes are trimmed, Abc and then Def are looked up, serif is passed over, and with
// neither installed the CJK face is the result.
std::u16string GdiContainer::ResolveFace(const std::string& faces)
{
    std::vector<std::string> names;
    SplitByDelimiters(names, faces, ",");
    for (std::string& f : names) {
        while (!f.empty() && (f.front() == ' ' || f.front() == '"' || f.front() == '\''))
            f.erase(0, 1);
        while (!f.empty() && (f.back() == ' ' || f.back() == '"' || f.back() == '\''))
            f.pop_back();
        const std::string lower = hl::AsciiLower(f);
        // Generic families leave the choice to us.
        if (f.empty() || lower == "serif" || lower == "sans-serif" || lower == "monospace" || lower == "cursive" ||
            lower == "fantasy")
            continue;
        const std::u16string face = hl::Utf8ToUtf16(f);
        if (FaceInstalled(face))
            return face;
    }
    return CjkFace();
}

// Made on first use and owned by the container; callers select it but must not delete it.
HFONT GdiContainer::ControlFont()
{
    if (!controlFont_)
        controlFont_ = MakeFont(CjkFace(), 12, FW_NORMAL, false, 0);
    return controlFont_;
}

// Returns a pointer to a cached Font as the litehtml font handle. The entry is held by unique_ptr,
// so its address stays the same while the map grows, and equal requests get the same handle.
litehtml::uint_ptr GdiContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                             litehtml::font_style italic, unsigned int decoration,
                                             litehtml::font_metrics* fm)
{
    // Sizes are brought into 1 to 500 before the key is built, so requests for 500 and 600 share
    // one entry, as do 0 and 12.
    if (size <= 0)
        size = 12;
    size = std::min(size, 500);
    // The key uses the face list as written, not the resolved face: "Abc|14|400|0|0" and "Abc,
    // serif|14|400|0|0" are separate entries even when both end in the same font.
    const std::string faces = faceName ? faceName : "";
    const std::string key = faces + "|" + std::to_string(size) + "|" + std::to_string(weight) + "|" +
                            std::to_string(italic) + "|" + std::to_string(decoration);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto f = std::make_unique<Font>();
        const std::u16string face = ResolveFace(faces);
        const bool isItalic = italic == litehtml::fontStyleItalic;
        f->font = MakeFont(face, size, weight, isItalic, decoration);
        f->isCjk = face == CjkFace();
        // A second font of the same size and style stands ready for runs that the main face cannot
        // show. When the main face is the CJK one the handle is shared, which the destructor
        // relies on.
        f->cjk = f->isCjk ? f->font : MakeFont(CjkFace(), size, weight, isItalic, decoration);
        it = fonts_.emplace(key, std::move(f)).first;
    }
    Font* f = it->second.get();
    if (fm) {
        HGDIOBJ old = SelectObject(measure_, f->font);
        TEXTMETRICW tm{};
        GetTextMetricsW(measure_, &tm);
        // The metrics come from the main font alone, so the line height does not depend on whether
        // a run later switches to the CJK font.
        fm->ascent = tm.tmAscent;
        fm->descent = tm.tmDescent;
        fm->height = tm.tmHeight;
        SIZE x{};
        GetTextExtentPoint32W(measure_, L"x", 1, &x);
        // The extent's height is that of the font, not of the letter, so half of it serves as an
        // estimate: a font 16 high gets an x-height of 8.
        fm->x_height = x.cy / 2;
        // Spaces need drawing only when a line runs under or through them; otherwise the gaps
        // between words would break it.
        fm->draw_spaces =
            (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) != 0;
        SelectObject(measure_, old);
    }
    return reinterpret_cast<litehtml::uint_ptr>(f);
}

// Chooses one font for a whole run: a single character missing from the main face moves all of the
// run to the CJK font. ASCII text skips the glyph lookup and stays in the main font. text_width
// and draw_text both ask here, so a run is drawn with the font it was measured with.
HFONT GdiContainer::FontFor(Font& f, const std::u16string& text)
{
    if (f.isCjk || AllAscii(text))
        return f.font;
    std::vector<WORD> glyphs(text.size());
    HGDIOBJ old = SelectObject(measure_, f.font);
    const DWORD n = GetGlyphIndicesW(measure_, reinterpret_cast<const WCHAR*>(text.c_str()),
                                     static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(measure_, old);
    // With GGI_MARK_NONEXISTING_GLYPHS, a character without a glyph is marked 0xFFFF. A failed
    // lookup counts as missing too.
    const bool missing = n == GDI_ERROR || std::find(glyphs.begin(), glyphs.end(), 0xFFFF) != glyphs.end();
    return missing ? f.cjk : f.font;
}

int GdiContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    if (!text || !font)
        return 0;
    const std::u16string w = hl::Utf8ToUtf16(text);
    if (w.empty())
        return 0;
    HGDIOBJ old = SelectObject(measure_, FontFor(*reinterpret_cast<Font*>(font), w));
    SIZE sz{};
    GetTextExtentPoint32W(measure_, reinterpret_cast<const WCHAR*>(w.c_str()), static_cast<int>(w.size()), &sz);
    SelectObject(measure_, old);
    return sz.cx;
}

void GdiContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                             litehtml::web_color color, const litehtml::position& pos)
{
    if (!text || !font || color.alpha == 0)
        return;
    HDC dc = reinterpret_cast<HDC>(hdc);
    const std::u16string w = hl::Utf8ToUtf16(text);
    // The font stays selected for the next run (EndDraw puts the surface's own back): selecting
    // the surface's default font again costs the window system a settings lookup every time.
    const HFONT f = FontFor(*reinterpret_cast<Font*>(font), w);
    // Needs the BeginDraw and EndDraw bracket on the same DC; without it a font owned by the
    // container would stay selected in the caller's DC.
    if (GetCurrentObject(dc, OBJ_FONT) != f)
        SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(color));
    TextOutW(dc, pos.x, pos.y, reinterpret_cast<const WCHAR*>(w.c_str()), static_cast<int>(w.size()));
}

// The text is static, so the returned pointer stays valid for the life of the process.
const litehtml::tchar_t* GdiContainer::get_default_font_name() const
{
    static const std::string name = hl::Utf16ToUtf8(CjkFace());
    return name.c_str();
}

// The right and bottom edges are exclusive, and an empty or negative box paints nothing. The DC's
// background colour is left changed; the text routines here draw in TRANSPARENT mode, so they do
// not show it.
void GdiContainer::FillBox(HDC dc, int x, int y, int w, int h, COLORREF c)
{
    if (w <= 0 || h <= 0)
        return;
    RECT r{x, y, x + w, y + h};
    SetBkColor(dc, c);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);  // a fill without a brush
}

// A marker picture takes precedence over the marker type. Marker kinds without a case of their own
// are drawn as decimal numbers.
void GdiContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    const litehtml::position& p = marker.pos;
    if (!marker.image.empty()) {
        DrawPicture(dc, PictureAddress(marker.image.c_str(), marker.baseurl), p.x, p.y, p.width, p.height);
        return;
    }
    const COLORREF c = Rgb(marker.color);
    switch (marker.marker_type) {
    case litehtml::list_style_type_none: return;
    case litehtml::list_style_type_circle:
    case litehtml::list_style_type_disc: {
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HBRUSH brush = marker.marker_type == litehtml::list_style_type_disc ? CreateSolidBrush(c) : nullptr;
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The stock null brush leaves a circle hollow; only a brush created here is deleted, after
        // the old one has been selected back.
        HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        Ellipse(dc, p.x, p.y, p.x + p.width, p.y + p.height);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        if (brush)
            DeleteObject(brush);
        DeleteObject(pen);
        return;
    }
    case litehtml::list_style_type_square: FillBox(dc, p.x, p.y, p.width, p.height, c); return;
    default: {
        // Numbered kinds: the number, right-aligned before the item.
        const std::u16string num = AnsiToU16(std::to_string(marker.index > 0 ? marker.index : 1) + ".");
        // The box reaches 60 pixels to the left and one marker height up and down, so the number
        // has room but keeps its right edge and its middle. A marker at (100, 50) of 8 by 8 gives
        // x 40 to 108 and y 42 to 66.
        RECT r{p.x - 60, p.y - p.height, p.x + p.width, p.y + 2 * p.height};
        // The main font is used directly, since digits and a full stop are ASCII and FontFor would
        // pick the same one.
        Font* f = reinterpret_cast<Font*>(marker.font);
        HGDIOBJ old = SelectObject(dc, f ? f->font : ControlFont());
        TextIn(dc, num, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, c);
        SelectObject(dc, old);
        return;
    }
    }
}

// Sets `pic` to the decoded picture and returns its GDI copy, which bitmaps_ owns. Without a
// picture nothing is cached, so a later call asks again. A bitmap that could not be created is
// cached as null and is not tried again until ForgetPictures.
HBITMAP GdiContainer::BitmapOf(const std::string& url, const hl::Picture** pic)
{
    *pic = PictureOf(url);
    if (!*pic)
        return nullptr;
    auto it = bitmaps_.find(url);
    if (it == bitmaps_.end()) {
        // The picture's pixels as they are: premultiplied, top row first.
        void* bits = nullptr;
        HBITMAP bmp = TopDownDib((*pic)->width, (*pic)->height, &bits);
        if (bmp && bits)
            std::copy((*pic)->pixels.begin(), (*pic)->pixels.end(), static_cast<uint32_t*>(bits));
        it = bitmaps_.emplace(url, bmp).first;
    }
    return it->second;
}

// Scales the whole picture into the given box. An opaque one takes the plain copy, others are
// blended.
void GdiContainer::DrawPicture(HDC dc, const std::string& url, int x, int y, int w, int h)
{
    const hl::Picture* pic = nullptr;
    HBITMAP bmp = BitmapOf(url, &pic);
    if (!bmp || w <= 0 || h <= 0)
        return;
    HGDIOBJ old = SelectObject(pictureDc_, bmp);
    if (pic->opaque) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, x, y, w, h, pictureDc_, 0, 0, pic->width, pic->height, SRCCOPY);
    } else {
        // The constant alpha of 255 leaves the pixels' own alpha in charge. AC_SRC_ALPHA expects
        // premultiplied colours, which is the form BitmapOf copies.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, w, h, pictureDc_, 0, 0, pic->width, pic->height, bf);
    }
    SelectObject(pictureDc_, old);
}

// The colour goes down first and the picture over it, so the colour shows through transparent
// parts and remains when the picture cannot be had.
void GdiContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    const litehtml::position& c = bg.clip_box;
    if (bg.color.alpha > 0)
        FillBox(dc, c.x, c.y, c.width, c.height, Rgb(bg.color));
    if (bg.image.empty())
        return;
    // A sheet's picture leads from the sheet's address, not the page's.
    const std::string address = PictureAddress(bg.image.c_str(), bg.baseurl.c_str());
    const hl::Picture* pic = nullptr;
    if (!BitmapOf(address, &pic))
        return;
    // A size not given, or not positive, falls back to the picture's own width or height.
    const int w = bg.image_size.width > 0 ? bg.image_size.width : pic->width;
    const int h = bg.image_size.height > 0 ? bg.image_size.height : pic->height;
    if (w <= 0 || h <= 0)
        return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, c.x, c.y, c.x + c.width, c.y + c.height);
    // Without repetition the ranges span exactly one tile, so the loops below draw the picture
    // once.
    int x0 = bg.position_x, y0 = bg.position_y;
    int x1 = x0 + w, y1 = y0 + h;
    const bool repeatX =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // Steps back by whole tiles to keep the pattern in phase with its position: a clip from 10, a
    // position of 25 and a width of 8 go 25, 17, 9. The part left of 10 is cut by the clip set
    // above.
    if (repeatX) {
        while (x0 > c.x)
            x0 -= w;
        x1 = c.x + c.width;
    }
    if (repeatY) {
        while (y0 > c.y)
            y0 -= h;
        y1 = c.y + c.height;
    }
    // Tiles are bounded by the clip box, so a tiny picture on a huge box stays a finite loop.
    long tiles = 0;
    // The limit counts tiles over both loops. A picture of 1 by 1 on a box of 1000 by 1000 stops
    // after the first 100 rows.
    for (int y = y0; y < y1 && tiles < 100000; y += h) {
        for (int x = x0; x < x1 && tiles < 100000; x += w, ++tiles)
            DrawPicture(dc, address, x, y, w, h);
    }
    RestoreDC(dc, saved);
}

// Each visible side is a solid strip inside the border box. The strips overlap at the corners and
// later ones win, so the left and right sides cover the ends of the top and bottom ones.
void GdiContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    auto shown = [](const litehtml::border& s) {
        return s.width > 0 && s.style != litehtml::border_style_none && s.style != litehtml::border_style_hidden &&
               s.color.alpha > 0;
    };
    if (shown(b.top))
        FillBox(dc, p.x, p.y, p.width, b.top.width, Rgb(b.top.color));
    if (shown(b.bottom))
        FillBox(dc, p.x, p.y + p.height - b.bottom.width, p.width, b.bottom.width, Rgb(b.bottom.color));
    if (shown(b.left))
        FillBox(dc, p.x, p.y, b.left.width, p.height, Rgb(b.left.color));
    if (shown(b.right))
        FillBox(dc, p.x + p.width - b.right.width, p.y, b.right.width, p.height, Rgb(b.right.color));
}

// Starts a paint with `clip` as the outer limit and an empty clip stack. The DC stays the
// caller's; its current font is remembered because draw_text leaves its own selected.
void GdiContainer::BeginDraw(HDC dc, const RECT& clip)
{
    dc_ = dc;
    dcFont_ = GetCurrentObject(dc, OBJ_FONT);
    base_ = clip;
    clips_.clear();
    ApplyClip();
}

void GdiContainer::EndDraw()
{
    if (dc_) {
        // A null region removes clipping altogether; a clip that the DC had before BeginDraw is
        // not brought back.
        SelectClipRgn(dc_, nullptr);
        if (GetCurrentObject(dc_, OBJ_FONT) != dcFont_)
            SelectObject(dc_, dcFont_);
    }
    dc_ = nullptr;
    dcFont_ = nullptr;
    clips_.clear();
}

// The rectangle is pushed even when no paint is in progress, so calls to set_clip and del_clip
// stay paired. Corner radii play no part.
void GdiContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    clips_.push_back(RECT{pos.x, pos.y, pos.x + pos.width, pos.y + pos.height});
    ApplyClip();
}

void GdiContainer::del_clip()
{
    if (!clips_.empty())
        clips_.pop_back();
    ApplyClip();
}

// Rebuilds the clip from the base on each change, because a narrowed region cannot be widened
// again when del_clip removes a level. With a base of 0 to 500, clips of 100 to 300 and 200 to 400
// leave 200 to 300, and removing the last one gives 100 to 300 again.
void GdiContainer::ApplyClip()
{
    if (!dc_)
        return;
    RECT r = base_;
    for (const RECT& c : clips_)
        IntersectRect(&r, &r, &c);
    HRGN rgn = CreateRectRgnIndirect(&r);
    SelectClipRgn(dc_, rgn);
    // SelectClipRgn works with a copy, so the region is still ours to delete.
    DeleteObject(rgn);
}

// Both levels must go together: a bitmap kept under its address would go on showing the old pixels
// after the picture is loaded anew.
void GdiContainer::ForgetPictures()
{
    for (auto& [url, bmp] : bitmaps_)
        DeleteObject(bmp);
    bitmaps_.clear();
    hl::PageContainer::ForgetPictures();
}

// Draws in whatever font is selected, so callers select theirs first. DT_NOPREFIX is always added,
// which makes an ampersand in page text appear as itself.
void GdiContainer::TextIn(HDC dc, const std::u16string& text, const RECT& r, UINT format, COLORREF color)
{
    RECT box = r;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), &box,
              format | DT_NOPREFIX);
}

// Must run between BeginDraw and EndDraw; otherwise dc_ is null and nothing is drawn. Layout boxes
// are in page coordinates, and (ox, oy) shifts them to the DC.
void GdiContainer::DrawControls(hl::Page& page, const hl::Layout& layout, int ox, int oy)
{
    HDC dc = dc_;
    if (!dc || !page.root())
        return;
    HGDIOBJ oldFont = SelectObject(dc, ControlFont());
    hl::ForEachElementBelow(page.root(), [&](hl::Node* n) {
        const uint32_t kind = hl::ControlKindOf(n);
        // The text kinds are windows of their own, kept by EditControls, and would only be painted
        // over here.
        if (kind == hl::kCtlNo || kind == hl::kCtlEdit || kind == hl::kCtlPassword || kind == hl::kCtlTextarea ||
            kind == hl::kCtlNumeric || kind == hl::kCtlHyperlink)
            return false;
        hl::ElementBoxes b;
        if (!layout.BoxesOf(n, b) || b.border.width <= 0 || b.border.height <= 0)
            return false;
        // Inside a scrolling or clipping element the control shows only within its box.
        hl::Box clip;
        const bool clipped = layout.ClipOf(n, clip);
        const int saved = clipped ? SaveDC(dc) : 0;
        if (clipped)
            IntersectClipRect(dc, clip.x + ox, clip.y + oy, clip.x + clip.width + ox, clip.y + clip.height + oy);
        // Undoes the clip on whichever way the lambda is left, so one control's clip cannot limit
        // the next. A value of 0 means that nothing was saved.
        struct Restore {
            HDC dc;
            int saved;
            ~Restore()
            {
                if (saved)
                    RestoreDC(dc, saved);
            }
        } restore{dc, saved};
        const bool disabled = (n->state() & hl::STATE_DISABLED) != 0;
        const COLORREF ink = disabled ? RGB(160, 160, 160) : RGB(32, 32, 32);
        const RECT box{b.border.x + ox, b.border.y + oy, b.border.x + ox + b.border.width,
                       b.border.y + oy + b.border.height};
        const RECT content{b.content.x + ox, b.content.y + oy, b.content.x + ox + b.content.width,
                           b.content.y + oy + b.content.height};
        const bool checked = (n->state() & hl::STATE_CHECKED) != 0;
        // Keyboard users see where they are: a focus frame on marks that have no border of their own.
        if ((n->state() & hl::STATE_FOCUS) && (kind == hl::kCtlCheckbox || kind == hl::kCtlRadio)) {
            RECT frame{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
            // The focus pattern depends on the DC's text and background colours, which earlier
            // fills and texts have left at arbitrary values.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &frame);
        }
        switch (kind) {
        case hl::kCtlCheckbox: {
            FillBox(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, ink);
            // White inset by one pixel leaves a one-pixel frame of the ink beneath.
            FillBox(dc, box.left + 1, box.top + 1, box.right - box.left - 2, box.bottom - box.top - 2,
                    RGB(255, 255, 255));
            if (checked) {
                HPEN pen = CreatePen(PS_SOLID, 2, ink);
                HGDIOBJ old = SelectObject(dc, pen);
                const int w = box.right - box.left, h = box.bottom - box.top;
                // In a box of 15 by 15 the tick runs from (3, 7) down to (6, 11) and up to (12,
                // 3).
                MoveToEx(dc, box.left + w / 5, box.top + h / 2, nullptr);
                LineTo(dc, box.left + w * 2 / 5, box.top + h * 3 / 4);
                LineTo(dc, box.left + w * 4 / 5, box.top + h / 4);
                SelectObject(dc, old);
                DeleteObject(pen);
            }
            break;
        }
        case hl::kCtlRadio: {
            HPEN pen = CreatePen(PS_SOLID, 1, ink);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
            Ellipse(dc, box.left, box.top, box.right, box.bottom);
            if (checked) {
                HBRUSH dot = CreateSolidBrush(ink);
                SelectObject(dc, dot);
                // A quarter is left free on each side, so a box 16 wide gets a dot 8 wide.
                const int w = (box.right - box.left) / 4, h = (box.bottom - box.top) / 4;
                Ellipse(dc, box.left + w, box.top + h, box.right - w, box.bottom - h);
                // The dot's brush must be out of the DC before it can be deleted.
                SelectObject(dc, GetStockObject(WHITE_BRUSH));
                DeleteObject(dot);
            }
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            break;
        }
        case hl::kCtlButton:
            // <button> shows its own content; an input button shows its value.
            if (n->tag() == "input") {
                const std::u16string* v = n->GetAttribute("value");
                if (v)
                    TextIn(dc, *v, content, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
            }
            break;
        case hl::kCtlDropDown: {
            // The arrow part at the right; a <select> also shows its chosen option (a widget's
            // caption shows it already).
            const int aw = std::min<int>(kDropArrowWidth, content.right - content.left);
            RECT arrow{content.right - aw, content.top, content.right, content.bottom};
            FillBox(dc, arrow.left, arrow.top, aw, arrow.bottom - arrow.top, RGB(230, 230, 230));
            const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
            // Four one-pixel rows, 7, 5, 3 and 1 wide, form a triangle pointing down.
            for (int i = 0; i < 4; ++i)
                FillBox(dc, cx - 3 + i, cy - 2 + i, 7 - 2 * i, 1, ink);
            if (n->tag() == "select") {
                for (hl::Node* o : hl::OptionsOf(n)) {
                    // Only the first checked option is shown.
                    if (o->state() & hl::STATE_CHECKED) {
                        RECT text{content.left + 2, content.top, arrow.left - 2, content.bottom};
                        TextIn(dc, o->InnerText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink);
                        break;
                    }
                }
            }
            break;
        }
        case hl::kCtlSelectSingle:
        case hl::kCtlSelectMultiple: {
            // A list box: one row per option, the chosen ones highlighted.
            if (n->tag() != "select")
                break;
            const int row = kListRowHeight;
            int y = content.top;
            // This save nests inside the one for the scrolling clip, so it must be restored before
            // the lambda ends and the outer guard runs.
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, content.left, content.top, content.right, content.bottom);
            for (hl::Node* o : hl::OptionsOf(n)) {
                const bool on = (o->state() & hl::STATE_CHECKED) != 0;
                if (on)
                    FillBox(dc, content.left, y, content.right - content.left, row, RGB(0, 120, 215));
                RECT text{content.left + 2, y, content.right - 2, y + row};
                TextIn(dc, o->InnerText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                       on ? RGB(255, 255, 255) : ink);
                y += row;
                // Rows start with the first option, and those wholly below the box are skipped.
                // With rows of 16 in a box 50 high, the fourth starts at 48 and is cut by the
                // clip.
                if (y >= content.bottom)
                    break;
            }
            RestoreDC(dc, saved);
            break;
        }
        case hl::kCtlProgress: {
            const hl::Value v = hl::ControlValue(n);
            const std::u16string* maxText = n->GetAttribute("maxvalue");
            if (!maxText)
                maxText = n->GetAttribute("max");
            // "maxvalue" is read before "max". With neither, or with one that is not a number, the
            // maximum is 100.
            const hl::Value mx = maxText ? hl::Value::FromString(*maxText) : hl::Value::Int(100);
            const double value = v.type == hl::Value::T_INT ? v.i : v.type == hl::Value::T_FLOAT ? v.f : 0.0;
            const double maxv = mx.type == hl::Value::T_INT ? mx.i : mx.type == hl::Value::T_FLOAT ? mx.f : 100.0;
            // A value of 30 with a maximum of 120 gives 0.25, so 50 pixels of a bar 200 wide.
            // Values beyond the range stop at an empty or full bar, and a maximum of 0 or less
            // gives an empty one instead of a division by zero.
            const double part = maxv > 0 ? std::clamp(value / maxv, 0.0, 1.0) : 0.0;
            FillBox(dc, content.left, content.top, static_cast<int>((content.right - content.left) * part),
                    content.bottom - content.top, RGB(6, 176, 37));
            break;
        }
        default: break;
        }
        return false;
    });
    SelectObject(dc, oldFont);
}

}  // namespace htmlayout
