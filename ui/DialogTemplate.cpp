/*
 * Parses a Win32 dialog template from memory and converts its dialog units to pixels. Load locates
 * the resource and hands its bytes to Attach, which resets the object and runs Parse; a failed
 * parse leaves no data pointer and no items. Parse reads strictly in stream order through a
 * bounds-checked reader whose error state sticks, so it can read field after field and test the
 * outcome late. The font fields it gathers are used later, when base units are first requested,
 * and the result is cached until the next Attach.
 */
#include "ui/DialogTemplate.h"

#include <cstring>

namespace {

// Reads the template in order without ever stepping past its end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }

    // Copies the bytes out because a field may sit at an address unsuited to its type. After a
    // failure it returns zero and the position stays put.
    template <class T>
    T Get()
    {
        T value{};
        if (!Need(sizeof(T)))
            return value;
        std::memcpy(&value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }
    void Skip(size_t count)
    {
        if (Need(count))
            pos_ += count;
    }
    void AlignTo(size_t unit)
    {
        // Rounds up relative to the start of the template, not to the memory address: position 26
        // with unit 4 becomes 28.
        const size_t aligned = (pos_ + unit - 1) / unit * unit;
        if (aligned > size_) {
            // The last item may end the resource without padding.
            pos_ = size_;
            return;
        }
        pos_ = aligned;
    }
    // A text of 16-bit characters up to its zero; at most `capacity` - 1 kept when `out` is set.
    void String(WCHAR* out = nullptr, size_t capacity = 0)
    {
        size_t kept = 0;
        for (;;) {
            // A failed read also yields zero, so a text without a terminator ends the loop.
            // Characters beyond the capacity are still consumed, which leaves the position at the
            // next field.
            const WORD c = Get<WORD>();
            if (!ok_ || c == 0)
                break;
            if (out != nullptr && kept + 1 < capacity)
                out[kept++] = c;
        }
        if (out != nullptr && capacity > 0)
            out[kept] = 0;
    }
    // A menu, class or title field: nothing, an ordinal after 0xFFFF, or a text.
    void NameOrOrdinal()
    {
        // For a text, this word is already its first character, so String only has to read the
        // rest.
        const WORD first = Get<WORD>();
        if (first == 0xFFFF)
            Get<WORD>();
        else if (first != 0)
            String();
    }

private:
    bool Need(size_t count)
    {
        // The position never exceeds the size, so the subtraction cannot wrap, whereas adding a
        // large count to the position could.
        if (!ok_ || count > size_ - pos_)
            ok_ = false;
        return ok_;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

bool DialogTemplate::Load(UINT resourceId, HINSTANCE module)
{
    if (module == nullptr)
        module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(resourceId), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (found == nullptr)
        return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    // A locked resource stays valid while its module is loaded, so there is nothing to release,
    // but the module must outlive this object's use of the data.
    return data != nullptr && Attach(data, ::SizeofResource(module, found));
}

bool DialogTemplate::Attach(const void* data, size_t size)
{
    data_ = static_cast<const uint8_t*>(data);
    size_ = size;
    items_.clear();
    // Zero base units mean "not computed yet", so a new template does not inherit the units of the
    // previous font.
    base_ = {0, 0};
    if (data_ != nullptr && Parse())
        return true;
    data_ = nullptr;
    size_ = 0;
    items_.clear();
    return false;
}

bool DialogTemplate::Parse()
{
    Reader in(data_, size_);
    // The extended form has 0xFFFF as its second word, where the standard form has the high half
    // of its style.
    extended_ = size_ >= 4 && data_[2] == 0xFF && data_[3] == 0xFF;
    WORD count = 0;
    if (extended_) {
        in.Get<WORD>();   // version
        in.Get<WORD>();   // signature
        in.Get<DWORD>();  // help id
        in.Get<DWORD>();  // extended style
        style_ = in.Get<DWORD>();
    } else {
        style_ = in.Get<DWORD>();
        in.Get<DWORD>();  // extended style
    }
    count = in.Get<WORD>();
    // The dialog's position is not kept, but both values must be read to reach the size.
    in.Get<short>();
    in.Get<short>();
    cx_ = in.Get<short>();
    cy_ = in.Get<short>();
    in.NameOrOrdinal();  // menu
    in.NameOrOrdinal();  // class
    in.String();         // title
    // These fields exist only when the style bit is set; reading them without it would consume the
    // bytes of the first item.
    if (style_ & DS_SETFONT) {
        pointSize_ = in.Get<WORD>();
        if (extended_) {
            weight_ = in.Get<WORD>();
            italic_ = in.Get<BYTE>();
            charset_ = in.Get<BYTE>();
        }
        in.String(face_, sizeof face_ / sizeof face_[0]);
    }
    for (WORD i = 0; i < count && in.ok(); ++i) {
        // Items start on 4-byte boundaries, and the variable-length texts before them can end on
        // any even offset.
        in.AlignTo(4);
        Item item;
        if (extended_) {
            in.Get<DWORD>();  // help id
            in.Get<DWORD>();  // extended style
            item.style = in.Get<DWORD>();
        } else {
            item.style = in.Get<DWORD>();
            in.Get<DWORD>();  // extended style
        }
        item.x = in.Get<short>();
        item.y = in.Get<short>();
        item.cx = in.Get<short>();
        item.cy = in.Get<short>();
        item.id = extended_ ? in.Get<DWORD>() : in.Get<WORD>();
        in.NameOrOrdinal();  // class
        in.NameOrOrdinal();  // title
        // A count of 6 skips 6 bytes in the extended form and 4 in the standard one. The size test
        // there also keeps a count of 0 from wrapping into a huge skip.
        const WORD extra = in.Get<WORD>();
        // The extended form counts the bytes after the count; the standard form counts its own word.
        if (extended_)
            in.Skip(extra);
        else if (extra > sizeof(WORD))
            in.Skip(extra - sizeof(WORD));
        if (in.ok())
            items_.push_back(item);
    }
    return in.ok();
}

const DialogTemplate::Item* DialogTemplate::GetNextItem(const Item* item) const
{
    // The pointer must come from this object's item list, since the range test and the step to the
    // next item rely on contiguous storage. A later Attach invalidates it.
    if (item == nullptr || items_.empty() || item < &items_.front() || item >= &items_.back())
        return nullptr;
    return item + 1;
}

const DialogTemplate::Item* DialogTemplate::FindItem(DWORD id) const
{
    for (const Item& item : items_) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

SIZE DialogTemplate::GetBaseUnits()
{
    if (base_.cx != 0 && base_.cy != 0)
        return base_;
    if (data_ != nullptr && (style_ & DS_SETFONT)) {
        HDC screen = ::GetDC(nullptr);
        LOGFONTW face = {};
        // Converts points to pixels: 8 points at 96 dpi gives 10.67, rounded to 11. The negative
        // sign asks for that character height without internal leading.
        face.lfHeight = -::MulDiv(pointSize_, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
        POINT height = {0, face.lfHeight};
        ::DPtoLP(screen, &height, 1);
        face.lfHeight = height.y;
        face.lfWeight = weight_;
        face.lfItalic = italic_;
        face.lfCharSet = charset_;
        std::memcpy(face.lfFaceName, face_, sizeof face.lfFaceName);
        HFONT font = ::CreateFontIndirectW(&face);
        if (font != nullptr) {
            // The old font is kept so that it can be selected back before the new one is deleted;
            // a font still selected into a device context must not be deleted.
            HGDIOBJ old = ::SelectObject(screen, font);
            const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            SIZE extent = {};
            TEXTMETRICA metrics = {};
            if (::GetTextExtentPoint32A(screen, letters, 52, &extent) && ::GetTextMetricsA(screen, &metrics)) {
                // Averages the 52 letters with rounding: an extent of 338 gives 13, then (13 + 1)
                // / 2 = 7.
                base_.cx = (extent.cx / 26 + 1) / 2;
                base_.cy = metrics.tmHeight;
            }
            ::SelectObject(screen, old);
            ::DeleteObject(font);
        }
        ::ReleaseDC(nullptr, screen);
    }
    // Reached when the template names no font, or when creating or measuring it gave no usable
    // size. The system value packs the width in the low word and the height in the high word.
    if (base_.cx == 0 || base_.cy == 0) {
        const LONG units = ::GetDialogBaseUnits();
        base_.cx = LOWORD(units);
        base_.cy = HIWORD(units);
    }
    return base_;
}

RECT DialogTemplate::DialogToPixels(const RECT& rect)
{
    const SIZE base = GetBaseUnits();
    // MulDiv rounds to nearest: at base units 6 x 13, a size of 50 x 14 becomes 75 x 23 pixels.
    return RECT{::MulDiv(rect.left, base.cx, 4), ::MulDiv(rect.top, base.cy, 8), ::MulDiv(rect.right, base.cx, 4),
                ::MulDiv(rect.bottom, base.cy, 8)};
}
