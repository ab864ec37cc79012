/*
 * Loads skin pictures through a small shared cache and runs the buttons drawn into a window's
 * skin. A load reads the archive entry, looks for its bytes among the decoded pictures, decodes on
 * a miss and copies the pixels into a new bitmap. A button saves the skin beneath it, blends its
 * picture on top, and repaints both on press and release before telling its host to act. The cache
 * is shared under one lock, while each button keeps its own surfaces and points to a host and a
 * part that must outlive its use.
 */
#include "ui/SkinButton.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "common/picture/WholePixels.h"
#include "foundation/data/ResourceMgr.h"
#include "outside/pelto/PeltoLibrary.h"
#include "outside/pelto/PeltoPlayer.h"

namespace {

// Larger pictures are not skins; refusing them keeps the section's size inside 32 bits.
const int32_t kMaxSkinSide = 8192;

// The player is given back through its own Release, so the unique_ptr must not use delete.
struct PlayerRelease {
    void operator()(PeltoPlayer* player) const { player->Release(); }
};

}  // namespace

namespace {

// A picture once decoded, kept with the entry's bytes it came from: a window opened again gets
// its skin copied instead of decoded anew; an entry whose bytes changed decodes again. Its whole
// pixels are made from the decoded ones the first time they are asked for.
struct DecodedSkin {
    // The whole entry is the lookup key, so two entry names with equal bytes share one decoded
    // picture.
    std::string bytes;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> whole;
};

// A few windows' backgrounds, buttons and titles; the oldest goes first.
const size_t kKeptSkins = 8;

std::mutex g_skinsLock;
// Ordered by last use, newest in front. A list lets an entry move to the front without copying its
// pixels.
std::list<DecodedSkin> g_skins;

bool Decode(const unsigned char* bytes, int size, DecodedSkin& out)
{
    std::unique_ptr<PeltoPlayer, PlayerRelease> player(PeltoCreatePlayer());
    if (!player || !player->Load(bytes, static_cast<uint32_t>(size)))
        return false;
    int32_t width = 0;
    int32_t height = 0;
    player->GetFrameSize(&width, &height);
    // Checked before the multiplication: the largest picture takes 8192 * 8192 * 4 = 268435456
    // bytes, which fits in 32 bits.
    if (width <= 0 || height <= 0 || width > kMaxSkinSide || height > kMaxSkinSide)
        return false;
    const uint32_t byteSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
    out.width = width;
    out.height = height;
    out.pixels.assign(byteSize / 4u, 0u);
    // The player draws premultiplied blue-green-red-alpha, bottom-up, what AlphaBlend and
    // layered windows take as they are.
    player->SetTarget(width, height, 32, out.pixels.data(), byteSize);
    return true;
}

}  // namespace

HBITMAP LoadSkinBitmap(const std::string& imageName, SkinPixels kind)
{
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry("ui.zip", imageName.c_str(), &size));
    if (!bytes || size <= 0)
        return nullptr;
    std::string key(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
    bytes.reset();

    // Held until the pixels are copied, because skin and pixels below refer into the list and
    // another thread could otherwise drop that entry. It also keeps two threads from decoding the
    // same picture twice.
    std::lock_guard<std::mutex> lock(g_skinsLock);
    auto it = std::find_if(g_skins.begin(), g_skins.end(), [&key](const DecodedSkin& s) { return s.bytes == key; });
    if (it == g_skins.end()) {
        DecodedSkin decoded;
        if (!Decode(reinterpret_cast<const unsigned char*>(key.data()), size, decoded))
            return nullptr;
        // The key is moved only now, since Decode reads the picture from its buffer.
        decoded.bytes = std::move(key);
        g_skins.push_front(std::move(decoded));
        // A ninth picture pushes out the one unused for longest, which is at the back.
        if (g_skins.size() > kKeptSkins)
            g_skins.pop_back();
        it = g_skins.begin();
    } else if (it != g_skins.begin()) {
        g_skins.splice(g_skins.begin(), g_skins, it);
        it = g_skins.begin();
    }
    DecodedSkin& skin = *it;
    // The whole pixels go into a second buffer, so the decoded ones stay available for AsDrawn
    // loads.
    if (kind == SkinPixels::Whole && skin.whole.empty()) {
        skin.whole = skin.pixels;
        MakePixelsWhole(skin.whole.data(), skin.width, skin.height);
    }
    const std::vector<uint32_t>& pixels = kind == SkinPixels::Whole ? skin.whole : skin.pixels;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = skin.width;
    info.bmiHeader.biHeight = skin.height;  // bottom-up, as the player draws
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t byteSize = static_cast<uint32_t>(pixels.size() * 4u);
    info.bmiHeader.biSizeImage = byteSize;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return nullptr;
    }
    // Each caller gets its own copy: windows draw their buttons into their skin.
    std::memcpy(bits, pixels.data(), byteSize);
    GdiFlush();
    return bitmap;
}

void ForgetDecodedSkins()
{
    std::lock_guard<std::mutex> lock(g_skinsLock);
    g_skins.clear();
}

SkinButton::~SkinButton()
{
    Release();
}

bool SkinButton::Create(SkinButtonHost* owner, SkinPart* part)
{
    // Cleared first, so that a failed Create leaves IsCreated false.
    owner_ = nullptr;
    part_ = nullptr;
    pressed_ = 0;
    if (owner == nullptr || part == nullptr || owner->SkinDC() == nullptr)
        return false;
    // Blended onto the skin, which is whole already: its soft edges blend into the skin's colour.
    HBITMAP bitmap = LoadSkinBitmap(part->image, SkinPixels::AsDrawn);
    if (bitmap == nullptr)
        return false;
    Release();

    BITMAP size = {};
    GetObject(bitmap, sizeof(size), &size);
    // The size is written into the caller's part, which HitTest and Redraw read later through
    // part_.
    part->width = size.bmWidth;
    part->height = size.bmHeight;

    HDC skin = owner->SkinDC();
    image_.Adopt(skin, bitmap);
    // One pixel larger each way to cover the pressed picture: a 40-wide button at x 10 covers 10
    // to 49, and 11 to 50 when pressed.
    background_.MakeCompatible(skin, part->width + 1, part->height + 1);
    // Must come before the first Draw, or the saved background would already contain the button.
    BitBlt(background_.dc(), 0, 0, part->width + 1, part->height + 1, skin, part->x, part->y, SRCCOPY);

    // Draw does nothing while part_ is null, so it is set first. The owner follows last, when the
    // button is complete.
    part_ = part;
    Draw(skin, part->x, part->y);
    owner_ = owner;
    return true;
}

void SkinButton::Draw(HDC dc, int x, int y)
{
    if (image_.dc() == nullptr || part_ == nullptr)
        return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, part_->width, part_->height, image_.dc(), 0, 0, part_->width, part_->height, blend);
}

bool SkinButton::HitTest(int x, int y) const
{
    // The right and bottom edges are outside, so parts that touch do not share a pixel.
    return part_ != nullptr && x >= part_->x && x < part_->x + part_->width && y >= part_->y &&
           y < part_->y + part_->height;
}

void SkinButton::Redraw(int offset)
{
    HDC skin = owner_->SkinDC();
    // The saved skin goes back first. Otherwise the picture's old position would show through and
    // its soft edges would blend twice.
    BitBlt(skin, part_->x, part_->y, part_->width + 1, part_->height + 1, background_.dc(), 0, 0, SRCCOPY);
    Draw(skin, part_->x + offset, part_->y + offset);
    owner_->UpdateLayered();
}

BOOL SkinButton::OnMouse(UINT msg, WPARAM, LPARAM lParam)
{
    if (owner_ == nullptr || part_ == nullptr)
        return FALSE;
    // These macros keep the sign, which matters when a captured drag goes left of or above the
    // window.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (!HitTest(x, y))
            return FALSE;
        pressed_ = 1;
        // With the capture, the button-up arrives even when the cursor has left the window, so the
        // pressed look can be undone.
        SetCapture(owner_->SkinWindow());
        Redraw(1);
        return TRUE;
    case WM_MOUSEMOVE: return pressed_ != 0;
    case WM_LBUTTONUP: {
        if (pressed_ == 0)
            return FALSE;
        ReleaseCapture();
        pressed_ = 0;
        Redraw(0);
        // Letting go outside the button cancels the click. The state is reset and redrawn before
        // the host acts, and no member is read after its call.
        if (HitTest(x, y)) {
            if (part_->type == "closebtn")
                owner_->OnCloseButton();
            else if (part_->type == "page")
                owner_->OnPageButton();
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

void SkinButton::Release()
{
    // Also run by Create on a button that may hold nothing yet. Afterwards Draw and OnMouse do
    // nothing until the next successful Create.
    background_.Release();
    image_.Release();
    owner_ = nullptr;
    part_ = nullptr;
    pressed_ = 0;
}
