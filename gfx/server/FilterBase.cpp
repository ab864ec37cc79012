/*
 * Turns a filter name and its text parameters into an object that moves windows, raises or locks a
 * pet, or tints a picture frame by frame. CreateFilter picks the class, Setup stores the span and
 * parameters and resets the state of a run, and Apply does the work of one frame. Setup has to
 * come before Apply, because a new filter starts with an end of -1. The moving filters measure
 * against the screen, a viewer or a CapturedWindow taken in Setup, and finish in MoveViewer or
 * MoveForeignWindow. Fractions, totals and first-call flags live in the filter object between
 * frames, so one object serves one run at a time.
 */
#include "gfx/server/FilterBase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/sys/SysUtil.h"
#include "gfx/anim/FilterSteps.h"
#include "gfx/server/DIBSection.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"

using FilterSteps::Share;
using FilterSteps::WholeStep;
using FrameControl::FilterParams;

namespace {

// The result points into params and is valid only while that map entry lives. Null means the key
// is missing, which differs from a key with an empty text.
const std::string* Param(const FilterParams& params, const char* key)
{
    auto found = params.params.find(key);
    return found == params.params.end() ? nullptr : &found->second;
}

// A missing key and a text that does not start with a number both give 0, so callers cannot tell
// them from a written 0. Trailing text is ignored: "12%" gives 12.
int32_t IntParam(const FilterParams& params, const char* key)
{
    const std::string* value = Param(params, key);
    return value ? std::atoi(value->c_str()) : 0;
}

RECT WorkArea()
{
    RECT area{};
    // The width test also catches a call that succeeds but reports an empty rectangle; the whole
    // primary screen then stands in, starting at 0, 0.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left)
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// The work-area size the server measured at start-up; the current one without a server.
void ScreenSize(GfxServer* server, int32_t& width, int32_t& height)
{
    // Both sizes must be positive, or the pair is measured afresh; a configured width is never
    // mixed with a measured height.
    if (server && server->GetConfig().workWidth > 0 && server->GetConfig().workHeight > 0) {
        width = server->GetConfig().workWidth;
        height = server->GetConfig().workHeight;
        return;
    }
    const RECT area = WorkArea();
    width = area.right - area.left;
    height = area.bottom - area.top;
}

// A viewer's window as the program placed it.
RECT ViewerRect(const SceneViewerBase* viewer)
{
    // Right and bottom lie just past the last pixel, as Windows rectangles have it: x 100 and
    // width 200 give 100 to 300, so right - left is the width again.
    return {viewer->GetX(), viewer->GetY(), viewer->GetX() + viewer->GetWidth(), viewer->GetY() + viewer->GetHeight()};
}

// SetPos has to come first: ApplyRect takes no position and works from what the viewer already
// holds.
void MoveViewer(SceneViewerBase* viewer, int x, int y)
{
    viewer->SetPos(x, y);
    viewer->ApplyRect();
}

// The main pet viewer of the viewer's row.
SceneViewerBase* MainViewerOf(GfxServer* server, const SceneViewerBase* viewer)
{
    if (!server)
        return nullptr;
    // The lookup goes through the viewer's row, so with several pets each filter finds the main
    // viewer of its own row.
    return server->FindViewerByKind(server->RowOfViewer(viewer), GfxServer::kKind3D);
}

SceneViewerBase* PartnerOf(GfxServer* server, const SceneViewerBase* viewer)
{
    return server ? server->GetPartnerViewer(viewer) : nullptr;
}

// Moves another program's window by whole pixels, keeping its size; a maximised window is
// first made an ordinary one, or it would not stay where it is put.
void MoveForeignWindow(HWND window, const RECT& rect, int dx, int dy)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_MAXIMIZE)
        SetWindowLongA(window, GWL_STYLE, style & ~WS_MAXIMIZE);
    // The two zero sizes and the null insert-after window are ignored because of the flags.
    // Without SWP_NOACTIVATE each step could take the focus to the moved window.
    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// ---- CapturedWindow ----

void CapturedWindow::CaptureForeground()
{
    Capture(GetForegroundWindow());
}

void CapturedWindow::Capture(HWND window)
{
    window_ = window;
    // A thread of 0 means that there is no window or that it is already gone. The block below then
    // clears the process as well, which for a null window would still hold the value of an earlier
    // capture.
    thread_ = window ? GetWindowThreadProcessId(window, &process_) : 0;
    if (!thread_) {
        window_ = nullptr;
        process_ = 0;
    }
}

// IsWindow alone is not enough, since Windows reuses handles: a new window under the old number
// passes it. Thread and process must therefore match those stored by Capture.
bool CapturedWindow::IsAlive() const
{
    if (!window_ || !IsWindow(window_))
        return false;
    DWORD process = 0;
    return GetWindowThreadProcessId(window_, &process) == thread_ && process == process_;
}

bool CapturedWindow::IsMovable() const
{
    if (!IsAlive())
        return false;
    // GA_PARENT yields the parent and not the owner, so an owned dialog still counts as top-level.
    // The style test also turns away child windows placed directly on the desktop.
    return GetAncestor(window_, GA_PARENT) == GetDesktopWindow() && !(GetWindowLongA(window_, GWL_STYLE) & WS_CHILD);
}

// Gives screen coordinates. For a window that is no longer the captured one it returns false and
// leaves rect as it was.
bool CapturedWindow::GetRect(RECT& rect) const
{
    return IsAlive() && GetWindowRect(window_, &rect);
}

// ---- FilterBase ----

void FilterBase::Setup(const FilterParams& params)
{
    // The derived Setup methods call this first; their Apply methods take the length of the run as
    // end_ - start_ or count the frames left until end_.
    start_ = params.start;
    end_ = params.end;
    targetKind_ = params.targetKind;
}

// The whole name must match once lowered: "MoveTo" gives a FilterMoveTo, "move to" gives null. The
// new filter has no span or parameters yet, so the caller still has to run Setup.
std::unique_ptr<FilterBase> CreateFilter(const std::string& name)
{
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (lower == "tone")
        return std::make_unique<FilterTone>(lower);
    if (lower == "move")
        return std::make_unique<FilterMove>(lower);
    if (lower == "moveto")
        return std::make_unique<FilterMoveTo>(lower);
    if (lower == "initpos")
        return std::make_unique<FilterInitPos>(lower, false);
    if (lower == "initpos2")
        return std::make_unique<FilterInitPos>(lower, true);
    if (lower == "movewindow")
        return std::make_unique<FilterMoveWindow>(lower, false);
    if (lower == "movewindowto")
        return std::make_unique<FilterMoveWindowTo>(lower);
    if (lower == "top")
        return std::make_unique<FilterLayer>(lower);
    if (lower == "lock")
        return std::make_unique<FilterNoDrag>(lower);
    if (lower == "follow")
        return std::make_unique<FilterFollow>(lower);
    return nullptr;
}

// ---- "tone" ----

void FilterTone::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    const std::string* color1 = Param(params, "color1");
    color1_ = HslColor();
    if (color1)
        ParseToneColor(*color1, color1_);
    // Starting colour 2 from colour 1 makes a filter without "color2" blend between two equal
    // colours, which is a constant tint.
    color2_ = color1_;
    if (const std::string* color2 = Param(params, "color2"))
        ParseToneColor(*color2, color2_);
}

void FilterTone::Apply(int32_t frame, GfxServer*, SceneViewerBase*, DIBSection* picture, const FilterParams&)
{
    if (!picture || picture->IsEmpty() || picture->BytesPerPixel() != 4)
        return;
    const int32_t span = end_ - start_;
    // With start 5 and end 15 the share is 1/10 at frame 5 and 10/10 at frame 14, so the first
    // frame is already tinted and full colour 2 comes one frame before end_. A span of 0 goes
    // straight to colour 2.
    const float f = span > 0 ? static_cast<float>(frame - start_ + 1) / static_cast<float>(span) : 1.0f;
    // Passing a bare pixel count works only because rows of 4-byte pixels need no padding; 3-byte
    // rows may be padded, and the test above keeps them out.
    ApplyTone(picture->Bytes(), static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()),
              BlendToneColor(color1_, color2_, f));
}

// ---- "move" ----

void FilterMove::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    percentX_ = IntParam(params, "x");
    percentY_ = IntParam(params, "y");
    // Clears the remainder of an earlier run, which would otherwise leak into the first step of
    // this one.
    fractionX_ = 0.0f;
    fractionY_ = 0.0f;
}

void FilterMove::Apply(int32_t, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    // With both percentages 0 the window is left entirely alone, without even being wrapped into
    // the work area.
    if (!viewer || (percentX_ == 0 && percentY_ == 0))
        return;
    const int32_t span = end_ - start_;
    if (span == 0)
        return;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    ScreenSize(server, screenWidth, screenHeight);
    // The fraction is a member so that what one frame leaves over can count in the next. 10
    // percent of 1920 pixels over 50 frames is 3.84 a frame; cutting each step to 3 would lose 42
    // of the 192 pixels.
    int x = viewer->GetX() + FilterSteps::CarryStep(fractionX_, screenWidth, percentX_, span);
    int y = viewer->GetY() + FilterSteps::CarryStep(fractionY_, screenHeight, percentY_, span);
    const int halfWidth = server ? server->GetConfig().width / 2 : viewer->GetWidth() / 2;
    const int halfHeight = server ? server->GetConfig().height / 2 : viewer->GetHeight() / 2;
    // Wrapping works on the local x and y before the single MoveViewer call, so the window is
    // never shown at the unwrapped position.
    WrapIntoWorkArea(&x, &y, halfWidth, halfHeight);
    MoveViewer(viewer, x, y);
}

// ---- "moveto" ----

void FilterMoveTo::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    percentX_ = IntParam(params, "x");
    percentY_ = IntParam(params, "y");
    alignment_ = kAlignScreen;
    // Any other text leaves the screen alignment in place. The foreground window is captured here
    // and not in Apply, so the target stays the same window when the user switches to another
    // during the span.
    if (const std::string* align = Param(params, "align")) {
        if (*align == "actwnd") {
            alignment_ = kAlignActWnd;
            captured_.CaptureForeground();
        } else if (*align == "buddy") {
            alignment_ = kAlignBuddy;
        } else if (*align == "me") {
            alignment_ = kAlignMe;
        }
    }
}

// Serves the alignments other than the screen; kAlignMe is what falls through to the main viewer.
// The window is in screen coordinates, while the content box is relative to that window.
bool FilterMoveTo::ReferenceRect(GfxServer* server, SceneViewerBase* viewer, RECT& window, RECT& content) const
{
    content = {0, 0, 0, 0};
    if (alignment_ == kAlignActWnd)
        return captured_.GetRect(window);
    SceneViewerBase* reference = alignment_ == kAlignBuddy ? PartnerOf(server, viewer) : MainViewerOf(server, viewer);
    if (!reference)
        return false;
    window = ViewerRect(reference);
    content = reference->GetOpaqueBounds();
    return true;
}

void FilterMoveTo::Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    // Counts the steps left, this one included. With end 10, frame 0 has 9, frame 8 has 1 and
    // closes the gap, and frame 9 has 0 and does nothing.
    const int32_t n = end_ - frame - 1;
    if (!viewer || n <= 0)
        return;
    const int32_t w = viewer->GetWidth();
    const int32_t h = viewer->GetHeight();
    float tx = 0.0f;
    float ty = 0.0f;
    if (alignment_ == kAlignScreen) {
        int32_t screenWidth = 0;
        int32_t screenHeight = 0;
        ScreenSize(server, screenWidth, screenHeight);
        tx = FilterSteps::AreaTarget(percentX_, screenWidth, w);
        ty = FilterSteps::AreaTarget(percentY_, screenHeight, h);
    } else {
        RECT r{};
        RECT c{};
        if (!ReferenceRect(server, viewer, r, c))
            return;
        if (alignment_ == kAlignActWnd) {
            // The window's centre heads for the point; the main pet's visible box is what lines up.
            const SceneViewerBase* main = MainViewerOf(server, viewer);
            const RECT box = main ? main->GetOpaqueBounds() : RECT{};
            // Half the main pet's visible width is taken off the point. For a window from 100 to
            // 900, a share of 0.5 and a box 200 wide this is 400 + (100 - 100) = 400. Without a
            // main pet the box is empty and nothing is taken off.
            tx = static_cast<float>(r.right - r.left) * Share(percentX_) +
                 static_cast<float>(r.left - (box.right - box.left) / 2);
            ty = static_cast<float>(r.bottom - r.top) * Share(percentY_) +
                 static_cast<float>(r.top - (box.bottom - box.top) / 2);
        } else {
            tx = FilterSteps::SpanTarget(percentX_, r.left, r.right, w);
            ty = FilterSteps::SpanTarget(percentY_, r.top, r.bottom, h);
        }
    }
    // The step starts from the present position and the target is worked out anew each frame, so
    // the approach corrects itself when the pet or its reference window has moved in between.
    int x = FilterSteps::StepTowards(viewer->GetX(), w, tx, n);
    int y = FilterSteps::StepTowards(viewer->GetY(), h, ty, n);
    WrapIntoWorkArea(&x, &y, w / 2, h / 2);
    MoveViewer(viewer, x, y);
}

// ---- "initpos", "initpos2" ----

void FilterInitPos::Setup(const FilterParams& params)
{
    FilterMoveTo::Setup(params);
    // Arms the filter again, so every Setup allows one more placement.
    done_ = 0;
}

void FilterInitPos::Apply(int32_t, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    if (done_ || !viewer)
        return;
    // Once, also when there is nothing to place against.
    done_ = 1;
    const bool picture = mode_ == 1;
    const RECT own = viewer->GetOpaqueBounds();
    // In picture mode b and c are the offset of the visible box inside the window; otherwise they
    // are the window's width and height. The smaller of top and bottom is taken, so a box stored
    // upside down also yields its upper edge.
    const int32_t b = picture ? own.left : viewer->GetWidth();
    const int32_t c = picture ? std::min(own.top, own.bottom) : viewer->GetHeight();
    float x = 0.0f;
    float y = 0.0f;
    if (alignment_ == kAlignScreen) {
        int32_t screenWidth = 0;
        int32_t screenHeight = 0;
        ScreenSize(server, screenWidth, screenHeight);
        x = FilterSteps::AreaTarget(percentX_, screenWidth, b);
        y = FilterSteps::AreaTarget(percentY_, screenHeight, c);
    } else {
        RECT r{};
        RECT content{};
        if (!ReferenceRect(server, viewer, r, content))
            return;
        if (!picture) {
            x = FilterSteps::SpanTarget(percentX_, r.left, r.right, b);
            y = FilterSteps::SpanTarget(percentY_, r.top, r.bottom, c);
        } else if (alignment_ == kAlignActWnd) {
            x = Share(percentX_) * static_cast<float>(r.right - r.left) + static_cast<float>(r.left);
            y = static_cast<float>(r.bottom - r.top) * Share(percentY_) + static_cast<float>(r.top);
        } else {
            // The content offset moves the starting point from the reference window's corner to
            // the corner of its visible picture, while the percentage still spans the whole
            // window.
            x = static_cast<float>(r.right - r.left) * Share(percentX_) + static_cast<float>(r.left + content.left);
            y = static_cast<float>(r.bottom - r.top) * Share(percentY_) +
                static_cast<float>(r.top + std::min(content.top, content.bottom));
        }
    }
    // With x at 500, picture mode and a box starting 30 pixels in put the window at 470, so the
    // visible edge lands on 500. In window mode a width of 200 puts it at 400, so the centre lands
    // on 500.
    if (picture)
        MoveViewer(viewer, WholeStep(x - static_cast<float>(b)), WholeStep(y - static_cast<float>(c)));
    else
        MoveViewer(viewer, WholeStep(x - static_cast<float>(b / 2)), WholeStep(y - static_cast<float>(c / 2)));
}

// ---- "movewindow", "movewindowto" ----

void FilterMoveWindow::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    percentX_ = IntParam(params, "x");
    percentY_ = IntParam(params, "y");
    alignment_ = kAlignScreen;
    if (const std::string* align = Param(params, "align")) {
        const bool known = *align == "actwnd" || *align == "buddy" || *align == "screen";
        if (*align == "actwnd")
            alignment_ = kAlignActWnd;
        else if (*align == "buddy")
            alignment_ = kAlignBuddy;
        // The capture is needed for every recognised alignment, even "screen", because the
        // captured window may be the one that moves and not just the one measured.
        if (known)
            captured_.CaptureForeground();
    }
    moveForeign_ = params.targetKind == FrameControl::kTargetBuddy ? 0 : 1;
    // Makes the next Apply measure the totals again through FirstCall.
    firstCall_ = 1;
    totalX_ = 0;
    totalY_ = 0;
}

// Fixes the totals once, so a reference that moves along during the span does not shift the goal.
// On failure firstCall_ stays set, and the next frame tries again.
bool FilterMoveWindow::FirstCall(SceneViewerBase* partner, const RECT& area)
{
    float x = 0.0f;
    float y = 0.0f;
    if (alignment_ == kAlignActWnd) {
        RECT r{};
        if (!captured_.GetRect(r))
            return false;
        x = static_cast<float>(r.right - r.left) * Share(percentX_);
        y = static_cast<float>(r.bottom - r.top) * Share(percentY_);
        // For a window from 100 to 900 and a share of 0.25, "movewindow" keeps the distance 200,
        // while "movewindowto" adds the left edge and keeps the point 300.
        if (toPoint_) {
            x += static_cast<float>(r.left);
            y += static_cast<float>(r.top);
        }
    } else if (alignment_ == kAlignBuddy) {
        if (!partner)
            return false;
        const RECT c = partner->GetOpaqueBounds();
        x = static_cast<float>(c.right - c.left) * Share(percentX_);
        y = static_cast<float>(c.bottom - c.top) * Share(percentY_);
        if (toPoint_) {
            // The box is relative to the partner's window, so the window's position is added to
            // get a screen point.
            x += static_cast<float>(c.left + partner->GetX());
            y += static_cast<float>(c.top + partner->GetY());
        }
    } else {
        x = static_cast<float>(area.right - area.left) * Share(percentX_) + static_cast<float>(area.left);
        y = static_cast<float>(area.bottom - area.top) * Share(percentY_) + static_cast<float>(area.top);
    }
    totalX_ = WholeStep(x);
    totalY_ = WholeStep(y);
    firstCall_ = 0;
    return true;
}

void FilterMoveWindow::Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection*,
                             const FilterParams&)
{
    const int32_t n = end_ - frame - 1;
    if (!viewer || n <= 0)
        return;
    SceneViewerBase* partner = PartnerOf(server, viewer);
    // The window that moves: the captured foreground window (while it lives, top-level) or the
    // partner pet.
    RECT moved{};
    if (moveForeign_) {
        if (!captured_.IsMovable() || !captured_.GetRect(moved))
            return;
    } else {
        if (!partner)
            return;
        moved = ViewerRect(partner);
    }
    const RECT area = WorkArea();
    // Comes after the checks on the window to be moved, so nothing is measured until there is
    // something to move.
    if (firstCall_ && !FirstCall(partner, area))
        return;

    float sx = 0.0f;
    float sy = 0.0f;
    if (moveForeign_) {
        // A fifth of the window's size is how far its centre may pass the edge of the work area. A
        // window 1000 wide on an area from 0 to 1920 has its centre held to -200 to 2120; at 2120
        // its left edge is at 1620, so 300 pixels stay in view.
        const float w5 = static_cast<float>((moved.right - moved.left) / 5);
        const float h5 = static_cast<float>((moved.bottom - moved.top) / 5);
        if (toPoint_) {
            const float tx = FilterSteps::Clamp(static_cast<float>(totalX_), static_cast<float>(area.left) - w5,
                                                static_cast<float>(area.right) + w5);
            const float ty = FilterSteps::Clamp(static_cast<float>(totalY_), static_cast<float>(area.top) - h5,
                                                static_cast<float>(area.bottom) + h5);
            // Divides the remaining way of the window's centre by the steps left. A window from
            // 100 to 900 heading for 950 with 9 steps left moves (950 - 400 - 100) / 9 = 50.
            // Measuring again each frame keeps rounding errors from adding up.
            sx = (tx - static_cast<float>((moved.right - moved.left) / 2) - static_cast<float>(moved.left)) / n;
            sy = (ty - static_cast<float>((moved.bottom - moved.top) / 2) - static_cast<float>(moved.top)) / n;
        } else {
            sx = FilterSteps::StepInside(static_cast<float>(totalX_) / static_cast<float>(end_), moved.left,
                                         static_cast<float>(area.left) - w5, static_cast<float>(area.right) + w5);
            sy = FilterSteps::StepInside(static_cast<float>(totalY_) / static_cast<float>(end_), moved.top,
                                         static_cast<float>(area.top) - h5, static_cast<float>(area.bottom) + h5);
        }
        MoveForeignWindow(captured_.Handle(), moved, WholeStep(sx), WholeStep(sy));
    } else {
        const RECT c = partner->GetOpaqueBounds();
        // For the partner the limits are drawn inwards by half its visible box, so the whole box
        // stays in view: a box 100 wide on 0 to 1920 keeps its centre between 50 and 1870.
        const float halfW = static_cast<float>((c.right - c.left) / 2);
        const float halfH = static_cast<float>((c.bottom - c.top) / 2);
        if (toPoint_) {
            const float tx = FilterSteps::Clamp(static_cast<float>(totalX_), static_cast<float>(area.left) + halfW,
                                                static_cast<float>(area.right) - halfW);
            const float ty = FilterSteps::Clamp(static_cast<float>(totalY_), static_cast<float>(area.top) + halfH,
                                                static_cast<float>(area.bottom) - halfH);
            // The box centre is relative to the window and need not be the window's own centre, so
            // moved.left is taken off as well to compare it with a screen point.
            sx = (tx - static_cast<float>((c.left + c.right) / 2) - static_cast<float>(moved.left)) / n;
            sy = (ty - static_cast<float>((c.top + c.bottom) / 2) - static_cast<float>(moved.top)) / n;
        } else {
            sx = FilterSteps::StepInside(static_cast<float>(totalX_) / static_cast<float>(end_), moved.left,
                                         static_cast<float>(area.left) + halfW, static_cast<float>(area.right) - halfW);
            sy = FilterSteps::StepInside(static_cast<float>(totalY_) / static_cast<float>(end_), moved.top,
                                         static_cast<float>(area.top) + halfH, static_cast<float>(area.bottom) - halfH);
        }
        MoveViewer(partner, partner->GetX() + WholeStep(sx), partner->GetY() + WholeStep(sy));
    }
    // The pet takes the same rounded step as the other window, which keeps the distance between
    // the two.
    MoveViewer(viewer, viewer->GetX() + WholeStep(sx), viewer->GetY() + WholeStep(sy));
}

// ---- "top", "lock", "follow" ----

void FilterLayer::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    firstCall_ = 1;
}

void FilterLayer::Apply(int32_t, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    // Without a viewer the flag stays set, so the raising waits for the first frame that has one.
    if (!firstCall_ || !viewer)
        return;
    firstCall_ = 0;
    viewer->PutOnTop();
    // Has to follow PutOnTop, or the raised pet would cover its own bubbles.
    if (server)
        server->RaiseBubbles();
}

void FilterNoDrag::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    firstCall_ = 1;
}

void FilterNoDrag::Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    if (!viewer)
        return;
    auto lock = [server, viewer](bool locked) {
        if (server)
            server->SetViewerDraggable(viewer, locked);
        else
            viewer->SetDragLeft(!locked);
    };
    // Locking comes before the release test, so a run whose first call is already at end_ locks
    // and then releases.
    if (firstCall_) {
        firstCall_ = 0;
        lock(true);
    }
    // The release needs a call with exactly this frame and a viewer; the caller has to run end_
    // itself, not stop one frame short.
    if (frame == end_)
        lock(false);
}

void FilterFollow::Setup(const FilterParams& params)
{
    FilterBase::Setup(params);
    firstCall_ = 1;
}

void FilterFollow::Apply(int32_t frame, GfxServer* server, SceneViewerBase* viewer, DIBSection*, const FilterParams&)
{
    // Leaves firstCall_ set, so following starts on the first frame that has both a viewer and a
    // server.
    if (!viewer || !server)
        return;
    if (firstCall_) {
        firstCall_ = 0;
        server->SetFollowMain(viewer, true);
    }
    // As with the drag lock, following is switched off only in a call for end_ itself.
    if (frame == end_)
        server->SetFollowMain(viewer, false);
}
