/*
 * Plays a frame sequence into a 32-bit pixel buffer that the caller owns. Load puts the movie in
 * place and restarts its timing, SetTarget supplies the buffer, Advance turns clock time into
 * frame steps, and MouseEvent tracks the area under the mouse. Each of them repaints through Draw,
 * which writes the whole frame, lays the hover marks over it and raises the counter behind
 * GetState. The buffer is kept as a bare pointer, so it must outlive its use or be replaced by
 * another SetTarget call.
 */
#include "outside/pelto/Player.h"

#include <string>
#include <string_view>

#include "outside/pelto/FrameScaler.h"

namespace pelto {

// The destructor is private, so a player must come from new and end here; its pointer is dead
// afterwards.
void Player::Release()
{
    delete this;
}

void Player::SetTarget(int32_t width, int32_t height, int32_t pixelSize, void* pixels, uint32_t byteSize)
{
    // The old target goes before the checks, so after a refused call nothing is drawn until a
    // valid one arrives.
    target_ = nullptr;
    targetWidth_ = targetHeight_ = 0;
    // Callers speak of bytes (4) or bits (32) per pixel; the player draws 32-bit pixels only.
    if (!pixels || (pixelSize != 4 && pixelSize != 32) || width < 1 || height < 1 || width > kMaxTargetSide ||
        height > kMaxTargetSide)
        return;
    // A byteSize of 0 skips this check. Otherwise 2 x 2 needs 16 bytes and 15 are refused; the
    // 64-bit product matters because 32768 x 32768 x 4 would wrap to 0 in 32 bits.
    if (byteSize != 0 && uint64_t(width) * uint64_t(height) * 4 > byteSize)
        return;
    target_ = static_cast<uint8_t*>(pixels);
    targetWidth_ = width;
    targetHeight_ = height;
    Draw();
}

bool Player::Advance()
{
    const uint64_t now = clock_();
    const uint64_t elapsed = now > last_ ? now - last_ : 0;  // a clock that steps back adds nothing
    last_ = now;
    // last_ has already moved, so held time does not pile up. Leaving with fewer than two frames
    // also keeps a still picture's frameMs of 0 out of the division below.
    if (!playing_ || movie_.frameCount() < 2)
        return false;
    pending_ += elapsed;
    const uint64_t ms = static_cast<uint64_t>(movie_.frameMs);
    // At 100 ms a frame, 250 ms gives two steps and leaves 50 ms for the next call; from frame 1
    // of 3 the index wraps to 0.
    const uint64_t steps = pending_ / ms;
    pending_ %= ms;
    const int32_t next =
        static_cast<int32_t>((static_cast<uint64_t>(frame_) + steps) % static_cast<uint64_t>(movie_.frameCount()));
    if (next == frame_)
        return false;
    frame_ = next;
    if (!target_)
        return false;
    Draw();
    return true;
}

void Player::Play(int32_t flag)
{
    const bool play = flag != 0;
    if (play && !playing_)
        last_ = clock_();  // the time held is not played through
    playing_ = play;
}

bool Player::Load(const void* bytes, uint32_t size)
{
    if (!bytes || size == 0)
        return false;
    // Parsed into a local, so a failed load leaves the playing movie and its position untouched.
    FrameSequence movie;
    if (!FrameSequence::Load(std::string_view(static_cast<const char*>(bytes), size), movie))
        return false;
    movie_ = std::move(movie);
    // These index the old movie's areas and must be reset before Draw uses them with the new ones.
    hovered_ = pressed_ = -1;
    frame_ = 0;
    pending_ = 0;
    last_ = clock_();
    Draw();
    return true;
}

void Player::GetInfo(PeltoInfo* info)
{
    if (!info)
        return;
    info->width = movie_.width;
    info->height = movie_.height;
    info->frameMs = movie_.frameMs;
    info->frameCount = movie_.frameCount();
}

void Player::GetFrameSize(int32_t* width, int32_t* height)
{
    if (width)
        *width = movie_.width;
    if (height)
        *height = movie_.height;
}

void Player::Draw()
{
    if (!target_ || movie_.empty())
        return;
    FrameScaler::Draw(movie_.frames[static_cast<size_t>(frame_)].data(), movie_.width, movie_.height, target_,
                      targetWidth_, targetHeight_);
    // Must follow the frame: the fresh pixels wipe earlier marks, so lightening and darkening
    // never add up.
    DrawHover();
    ++drawn_;
}

int Player::AreaAtTarget(int32_t x, int32_t y) const
{
    if (!target_ || movie_.areas.empty() || x < 0 || y < 0 || x >= targetWidth_ || y >= targetHeight_)
        return -1;
    const int64_t mx = int64_t(x) * movie_.width / targetWidth_;
    const int64_t my = int64_t(y) * movie_.height / targetHeight_;
    return movie_.AreaAt(static_cast<int32_t>(mx), static_cast<int32_t>(my));
}

void Player::MouseEvent(uint32_t message, uintptr_t, intptr_t lParam)
{
    const int32_t x = static_cast<int16_t>(lParam & 0xFFFF);
    const int32_t y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    const int hoveredBefore = hovered_, pressedBefore = pressed_;
    switch (message) {
    case kMouseMove: hovered_ = AreaAtTarget(x, y); break;
    case kMouseLeave: hovered_ = pressed_ = -1; break;
    case kButtonDown: hovered_ = pressed_ = AreaAtTarget(x, y); break;
    case kButtonUp: {
        hovered_ = AreaAtTarget(x, y);
        const int pressed = pressed_;
        // Cleared before the sink runs, so a handler that calls back finds the press finished.
        // Members are read after the call, so the handler must not release the player.
        pressed_ = -1;
        if (pressed >= 0 && pressed == hovered_ && sink_ && window_) {
            // A copy: the window's handler may load another movie, which replaces the areas.
            const std::string label = movie_.areas[static_cast<size_t>(pressed)].label;
            sink_(window_, "fscommand", label.c_str());
        }
        break;
    }
    default: return;
    }
    if (hovered_ != hoveredBefore || pressed_ != pressedBefore)
        Draw();
}

void Player::DrawHover()
{
    if (hovered_ < 0 || static_cast<size_t>(hovered_) >= movie_.areas.size())
        return;
    const FrameSequence::Area& area = movie_.areas[static_cast<size_t>(hovered_)];
    // The area in target pixels, rows counted from the top.
    const int32_t left = static_cast<int32_t>(int64_t(area.x) * targetWidth_ / movie_.width);
    const int32_t top = static_cast<int32_t>(int64_t(area.y) * targetHeight_ / movie_.height);
    // Both edges are scaled, not the width, so touching areas still touch: movie x 4 of 8 becomes
    // 8 of 16 as one area's right and the next one's left.
    const int32_t right = static_cast<int32_t>(int64_t(area.x + area.width) * targetWidth_ / movie_.width);
    const int32_t bottom = static_cast<int32_t>(int64_t(area.y + area.height) * targetHeight_ / movie_.height);
    // For an opaque channel of 64, a press gives 64 * 3 / 4 = 48 and a hover 64 + (255 - 64) / 4 =
    // 111.
    const bool pressed = pressed_ == hovered_;
    constexpr int32_t kFrame = 2;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* row = target_ + size_t(targetHeight_ - 1 - y) * size_t(targetWidth_) * 4;
        for (int32_t x = left; x < right; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            // An area at most 4 target pixels wide or high is all frame, with no inside to tint.
            const bool edge = x < left + kFrame || x >= right - kFrame || y < top + kFrame || y >= bottom - kFrame;
            if (edge) {
                // A gold frame, opaque.
                p[0] = 0x30;
                p[1] = 0xC8;
                p[2] = 0xFF;
                p[3] = 0xFF;
                continue;
            }
            // Premultiplied: toward white stays within alpha; darker is a plain scale.
            for (int c = 0; c < 3; ++c)
                p[c] = pressed ? static_cast<uint8_t>(p[c] * 3 / 4) : static_cast<uint8_t>(p[c] + (p[3] - p[c]) / 4);
        }
    }
}

}  // namespace pelto
