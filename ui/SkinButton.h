// Skin pictures and the clickable buttons painted into a layered window's skin.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/MemorySurface.h"
#include "ui/SkinPart.h"

// What a skin picture is loaded for.
enum class SkinPixels {
    // Shown by a layered window (a window's, box's or menu's background, a title): every pixel
    // opaque or clear, as dots as dense as the picture's alpha (MakePixelsWhole). Without a
    // compositing manager the display shows each pixel that has any alpha opaque, in its
    // premultiplied colour, so a skin's soft shadow would come out as a solid black band.
    Whole,
    // Blended onto a skin that is already whole (a button): the picture's own alpha.
    AsDrawn,
};

// The picture of that "ui.zip" entry, decoded by the animation player, as a bottom-up 32-bit DIB
// section with premultiplied alpha (ready for AlphaBlend and UpdateLayeredWindow), its pixels made
// whole or as drawn; null when the entry is missing or the player cannot read it. A picture is
// decoded, and made whole, once for the windows that take it. The caller owns the bitmap.
HBITMAP LoadSkinBitmap(const std::string& imageName, SkinPixels pixels = SkinPixels::Whole);
// Lets the decoded pictures kept for windows opened again go (the login and pet-selection skins
// once the pet is on the desktop); a later load decodes its picture anew, to the same pixels.
void ForgetDecodedSkins();

// What a skin button needs of the window whose skin it is drawn into (the HTML window or dialog).
class SkinButtonHost {
public:
    virtual HWND SkinWindow() const = 0;
    // The memory DC holding the skin bitmap.
    virtual HDC SkinDC() const = 0;
    // Pushes the skin memory DC to the screen.
    virtual void UpdateLayered() = 0;
    // The "closebtn" action.
    virtual void OnCloseButton() = 0;
    // The "page" action: open the page skin's link.
    virtual void OnPageButton() = 0;

protected:
    ~SkinButtonHost() = default;
};

// A button of one skin part. It keeps its picture and the skin pixels under it, so pressing draws
// the picture one pixel right and down and releasing restores it; it has no hover look.
class SkinButton {
public:
    SkinButton() = default;
    ~SkinButton();
    SkinButton(const SkinButton&) = delete;
    SkinButton& operator=(const SkinButton&) = delete;

    // Loads the part's picture, sets the part's size to the picture's (the hit area follows the
    // image), keeps the skin under it and draws it on the owner's skin. False without a picture.
    // The owner pushes its skin once its buttons are made: a push costs the whole skin.
    bool Create(SkinButtonHost* owner, SkinPart* part);
    // The picture alpha-blended onto dc at (x, y).
    void Draw(HDC dc, int x, int y);
    // Mouse messages of the owner in its client coordinates; true when the button used it.
    BOOL OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // Frees the DCs and bitmaps; the button is then no longer created.
    void Release();

    bool IsCreated() const { return owner_ != nullptr; }
    bool IsPressed() const { return pressed_ != 0; }
    const SkinPart* Part() const { return part_; }

private:
    bool HitTest(int x, int y) const;
    // The skin under the button back, the picture at the offset, the owner redrawn.
    void Redraw(int offset);

    SkinButtonHost* owner_ = nullptr;
    SkinPart* part_ = nullptr;
    // The button's picture, and the skin under it as it was before the button was drawn.
    MemorySurface image_;
    MemorySurface background_;
    int32_t pressed_ = 0;
};
