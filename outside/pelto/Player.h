// The player behind Pelto's interface, Windows-free: the library gives it the clock it reads.
#pragma once

#include <cstdint>

#include "outside/pelto/FrameSequence.h"
#include "outside/pelto/PeltoPlayer.h"

namespace pelto {

// Milliseconds from any fixed start; never called from two threads at once by one player.
using Clock = uint64_t (*)();
// Hands a command of the movie to the window the player was given (the library sends it as
// kMovieCommandMessage); the texts live until the call returns.
using CommandSink = void (*)(void* window, const char* command, const char* argument);

class Player final : public PeltoPlayer {
public:
    // Targets wider or higher than this are refused.
    static constexpr int32_t kMaxTargetSide = 32768;

    // Mouse messages the player reads (the system's numbers); x and y are the low and high
    // signed words of lParam, in target pixels.
    static constexpr uint32_t kMouseMove = 0x200, kButtonDown = 0x201, kButtonUp = 0x202, kMouseLeave = 0x2A3;

    explicit Player(Clock clock, CommandSink sink = nullptr) : clock_(clock), sink_(sink) {}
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
    // Over a movie's areas: hover and press are drawn, and a press released over the same area
    // sends "fscommand" with the area's label to the window.
    void MouseEvent(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    int32_t CurrentFrame() override { return frame_; }
    void SetWindow(void* window) override { window_ = window; }
    void GetFrameSize(int32_t* width, int32_t* height) override;

    // The area under the mouse and the one pressed; -1 for none.
    int HoveredArea() const { return hovered_; }
    int PressedArea() const { return pressed_; }

private:
    ~Player() = default;
    void Draw();
    // The movie's area at a target pixel; -1 for none.
    int AreaAtTarget(int32_t x, int32_t y) const;
    // Lightens the hovered area (darkens it while pressed) and frames it.
    void DrawHover();

    Clock clock_;
    CommandSink sink_;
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
    int hovered_ = -1;
    int pressed_ = -1;
};

}  // namespace pelto
