// The player behind Pelto's interface, Windows-free: the library gives it the clock it reads.
#pragma once

#include <cstdint>

#include "outside/pelto/FrameSequence.h"
#include "outside/pelto/PeltoPlayer.h"

namespace pelto {

// Milliseconds from any fixed start; never called from two threads at once by one player.
using Clock = uint64_t (*)();

class Player final : public PeltoPlayer {
public:
    // Targets wider or higher than this are refused.
    static constexpr int32_t kMaxTargetSide = 32768;

    explicit Player(Clock clock) : clock_(clock) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Unused0() override {}
    void Release() override;
    void SetTarget(int32_t width, int32_t height, int32_t pixelSize, void* pixels, uint32_t byteSize = 0) override;
    void Unused3() override {}
    bool Advance() override;
    void Unused5() override {}
    void Play(int32_t flag) override;
    void Unused7() override {}
    bool Load(const void* bytes, uint32_t size) override;
    void GetInfo(PeltoInfo* info) override;
    int32_t GetState() override { return static_cast<int32_t>(drawn_); }
    void MouseEvent(uint32_t, uintptr_t, intptr_t) override {}  // the movies have no buttons
    int32_t CurrentFrame() override { return frame_; }
    void SetWindow(void* window) override { window_ = window; }
    void GetFrameSize(int32_t* width, int32_t* height) override;

private:
    ~Player() = default;
    void Draw();

    Clock clock_;
    FrameSequence movie_;
    int32_t frame_ = 0;
    bool playing_ = true;
    uint64_t last_ = 0;     // clock at the last Load, Play or Advance
    uint64_t pending_ = 0;  // milliseconds into the current frame
    uint8_t* target_ = nullptr;
    int32_t targetWidth_ = 0;
    int32_t targetHeight_ = 0;
    uint32_t drawn_ = 0;  // counts the frames drawn into targets (wraps)
    void* window_ = nullptr;
};

}  // namespace pelto
