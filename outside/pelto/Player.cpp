#include "outside/pelto/Player.h"

#include <string_view>

#include "outside/pelto/FrameScaler.h"

namespace pelto {

void Player::Release()
{
    delete this;
}

void Player::SetTarget(int32_t width, int32_t height, int32_t pixelSize, void* pixels, uint32_t byteSize)
{
    target_ = nullptr;
    targetWidth_ = targetHeight_ = 0;
    // Callers speak of bytes (4) or bits (32) per pixel; the player draws 32-bit pixels only.
    if (!pixels || (pixelSize != 4 && pixelSize != 32) || width < 1 || height < 1 || width > kMaxTargetSide ||
        height > kMaxTargetSide)
        return;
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
    if (!playing_ || movie_.frameCount() < 2)
        return false;
    pending_ += elapsed;
    const uint64_t ms = static_cast<uint64_t>(movie_.frameMs);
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
    FrameSequence movie;
    if (!FrameSequence::Load(std::string_view(static_cast<const char*>(bytes), size), movie))
        return false;
    movie_ = std::move(movie);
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
    ++drawn_;
}

}  // namespace pelto
