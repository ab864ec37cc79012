// The movement filters that a frame sequence switches on for a span of frames: they move the pet
// window (by a distance, towards a point, to a starting point), move the user's foreground window
// or the partner pet along with it, raise the pet, lock its dragging, make it follow the main pet
// and tint its picture. A scene creates them on first use through FilterUser and runs them on the
// frames of their span. Wine only: they act on windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/anim/CFrameSeq.h"
#include "gfx/anim/HslColor.h"

class DIBSection;
class GfxServer;
class SceneViewerBase;

class FilterBase {
public:
    explicit FilterBase(const std::string& name) : name_(name) {}
    virtual ~FilterBase() = default;
    FilterBase(const FilterBase&) = delete;
    FilterBase& operator=(const FilterBase&) = delete;

    // Takes the span and target of the record, then the filter's own parameters.
    virtual void Setup(const FrameControl::FilterParams& params);
    // Runs the filter for one frame on the viewer and its picture (either may be missing; the
    // server may be null outside a running program).
    virtual void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
                       const FrameControl::FilterParams& params) = 0;

    const std::string& GetName() const { return name_; }
    int32_t GetStart() const { return start_; }
    int32_t GetEnd() const { return end_; }
    int32_t GetTargetKind() const { return targetKind_; }

protected:
    std::string name_;
    int32_t start_ = 0;
    int32_t end_ = -1;
    int32_t targetKind_ = 0;
};

// A new filter for the name (compared in lower case), carrying the lower-cased name; null when
// there is no such filter.
std::unique_ptr<FilterBase> CreateFilter(const std::string& name);

// The window a filter reads or moves: the foreground window when the filter
// was set up, remembered with its thread and process so that a window that vanished (and a later
// window that got its handle) is left alone.
class CapturedWindow {
public:
    void CaptureForeground();
    void Capture(HWND window);
    bool IsCaptured() const { return window_ != nullptr; }
    // The window still exists as the one captured.
    bool IsAlive() const;
    // Alive and a top-level window of the desktop.
    bool IsMovable() const;
    bool GetRect(RECT& rect) const;
    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
    DWORD thread_ = 0;
    DWORD process_ = 0;
};

// "tone": tints the picture from colour 1 towards colour 2 over the span, keeping alpha.
class FilterTone : public FilterBase {
public:
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    HslColor color1_;
    HslColor color2_;
};

// "move": the pet window steps by percent of the screen over the span, fractions carried along.
class FilterMove : public FilterBase {
public:
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    int32_t percentX_ = 0;
    int32_t percentY_ = 0;
    float fractionX_ = 0.0f;
    float fractionY_ = 0.0f;
};

// "moveto": the pet window's centre approaches a point of the screen, of the foreground window,
// of the partner pet or of the row's main pet, reaching it on the last frame but one.
class FilterMoveTo : public FilterBase {
public:
    enum : int32_t { kAlignScreen = 0, kAlignActWnd = 1, kAlignBuddy = 2, kAlignMe = 3 };
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

protected:
    // The rectangle of the window the alignment names, and that viewer's content box (all 0 for
    // the foreground window); false when there is none.
    bool ReferenceRect(GfxServer* server, SceneViewerBase* viewer, RECT& window, RECT& content) const;

    CapturedWindow captured_;
    int32_t percentX_ = 0;
    int32_t percentY_ = 0;
    int32_t alignment_ = kAlignScreen;
};

// "initpos" and "initpos2": places the pet window once, at the first frame, relative to the
// screen or a reference window; "initpos2" lines up the pet's visible picture instead of its
// window.
class FilterInitPos : public FilterMoveTo {
public:
    FilterInitPos(const std::string& name, bool picture) : FilterMoveTo(name), mode_(picture ? 1 : 0) {}
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    uint8_t done_ = 0;
    uint8_t mode_ = 0;
};

// "movewindow" (by a distance) and "movewindowto" (to a point): moves the user's foreground
// window, or the partner pet, and the pet window with it.
class FilterMoveWindow : public FilterBase {
public:
    enum : int32_t { kAlignScreen = 0, kAlignActWnd = 1, kAlignBuddy = 2 };
    FilterMoveWindow(const std::string& name, bool toPoint) : FilterBase(name), toPoint_(toPoint) {}
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    // The distance ("movewindow") or the point ("movewindowto") of the first call; false when
    // what it is measured on is missing.
    bool FirstCall(SceneViewerBase* partner, const RECT& workArea);

    CapturedWindow captured_;
    int32_t percentX_ = 0;
    int32_t percentY_ = 0;
    int32_t alignment_ = kAlignScreen;
    int32_t totalX_ = 0;
    int32_t totalY_ = 0;
    uint8_t firstCall_ = 1;
    uint8_t moveForeign_ = 1;
    bool toPoint_ = false;
};

class FilterMoveWindowTo : public FilterMoveWindow {
public:
    explicit FilterMoveWindowTo(const std::string& name) : FilterMoveWindow(name, true) {}
};

// "top": raises the pet window above the others once, then the speech bubbles above it.
class FilterLayer : public FilterBase {
public:
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    uint8_t firstCall_ = 1;
};

// "lock": no left-drag of the pet window during the span.
class FilterNoDrag : public FilterBase {
public:
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    uint8_t firstCall_ = 1;
};

// "follow": the pet window follows the row's main pet during the span.
class FilterFollow : public FilterBase {
public:
    using FilterBase::FilterBase;
    void Setup(const FrameControl::FilterParams& params) override;
    void Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection* picture,
               const FrameControl::FilterParams& params) override;

private:
    uint8_t firstCall_ = 1;
};
