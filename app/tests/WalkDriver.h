// The driver of the walk through the program's windows: a list of steps run one per timer tick on
// the program's thread (each step polled until it says it is done), screenshots of the whole
// display taken through the X server (reading the screen back through GDI leaves the layered skins
// out) and the checks made on their pixels.
#pragma once

#include "app/tests/RoadDriver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "testing/XDisplay.h"

namespace walk {

// The whole display as the X server shows it.
using felbix_test::Shot;
using felbix_test::TakeShot;

// What a rectangle of a screenshot holds: how many colours, the share of the commonest one, and
// the share of pixels that differ plainly from their left neighbour (text, pictures, frames; an
// empty panel, even one with a gradient from top to bottom, has next to none).
struct Looks {
    int colours = 0;
    double commonest = 1.0;
    double detail = 0;
    long pixels = 0;
};

inline bool PlainlyDiffer(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 24 || d < -24)
            return true;
    }
    return false;
}

inline Looks LookAt(const Shot& shot, const RECT& area)
{
    Looks looks;
    if (shot.Empty())
        return looks;
    const RECT r = shot.Clip(area);
    std::unordered_map<uint32_t, long> counts;
    long most = 0, edges = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            most = std::max(most, ++counts[shot.At(x, y)]);
            edges += x > r.left && PlainlyDiffer(shot.At(x, y), shot.At(x - 1, y));
        }
    looks.pixels = long(r.right - r.left) * (r.bottom - r.top);
    looks.colours = int(counts.size());
    looks.commonest = looks.pixels ? double(most) / looks.pixels : 1.0;
    looks.detail = looks.pixels ? double(edges) / looks.pixels : 0;
    return looks;
}

// The share of the rectangle's pixels that are the same in both screenshots.
inline double SameShare(const Shot& a, const Shot& b, const RECT& area)
{
    if (a.Empty() || b.Empty() || a.width != b.width || a.height != b.height)
        return 0;
    const RECT r = a.Clip(area);
    long same = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++all)
            same += a.At(x, y) == b.At(x, y);
    return all ? double(same) / all : 0;
}

inline std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A click posted to a window at a point of its client area: never sent, so a modal box the click
// opens runs its loop from the program's own loop and the walk's ticks go on under it.
inline void PostClick(HWND window, POINT at)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(window, WM_MOUSEMOVE, 0, where);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window, WM_LBUTTONUP, 0, where);
}

// A click at the middle of a page element.
inline void PostClick(HWND page, const road::dom::element& e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    PostClick(page, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

// The steps and what they found.
class Walk {
public:
    // A step: polled once per tick until it returns true.
    using Step = std::function<bool()>;

    explicit Walk(std::string folder) : folder_(std::move(folder))
    {
        std::system(("mkdir -p '" + folder_ + "'").c_str());
    }

    void Add(std::string name, Step step) { steps_.push_back({std::move(name), std::move(step)}); }
    // A step that runs once.
    void Do(std::string name, std::function<void()> action)
    {
        Add(std::move(name), [action] {
            action();
            return true;
        });
    }

    void Begin()
    {
        begun_ = true;
        stepStart_ = GetTickCount();
    }
    std::function<void()> onDone;

    void Tick()
    {
        if (!begun_ || done_ || busy_)
            return;
        busy_ = true;
        if (at_ >= steps_.size()) {
            Finish();
        } else if (GetTickCount() - stepStart_ > kStepLimitMs) {
            Fail("gave up waiting at step \"" + steps_[at_].first + "\"");
            TakeShot(folder_ + "/gave-up.png", shot_);
            Finish();
        } else {
            ++ticks_;
            if (steps_[at_].second()) {
                ++at_;
                ticks_ = 0;
                stepStart_ = GetTickCount();
            }
        }
        busy_ = false;
    }

    // The ticks the current step has been polled, itself included.
    int Ticks() const { return ticks_; }

    // Takes the next numbered screenshot; the last one stays as Last().
    const Shot& Shoot(const std::string& name)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", ++shots_);
        before_ = shot_;
        if (!TakeShot(folder_ + "/" + number + name + ".png", shot_))
            Fail(name + ": no screenshot");
        shotName_ = std::string(number) + name;
        return shot_;
    }
    // Takes the last numbered screenshot again, in its place: the screen had not settled yet.
    const Shot& Retake()
    {
        if (!TakeShot(folder_ + "/" + shotName_ + ".png", shot_))
            Fail(shotName_ + ": no screenshot");
        return shot_;
    }
    const Shot& Last() const { return shot_; }
    const Shot& Before() const { return before_; }
    const std::string& ShotName() const { return shotName_; }

    void Fail(const std::string& what) { failures_.push_back(what); }
    // Records the failure unless the check holds.
    void Check(bool holds, const std::string& what)
    {
        if (!holds)
            Fail(what);
    }

    const std::vector<std::string>& Failures() const { return failures_; }
    bool Finished() const { return done_ && at_ >= steps_.size(); }
    std::string StepName() const { return at_ < steps_.size() ? steps_[at_].first : "the end"; }

private:
    static constexpr DWORD kStepLimitMs = 30000;
    void Finish()
    {
        done_ = true;
        if (onDone)
            onDone();
    }

    std::string folder_;
    std::vector<std::pair<std::string, Step>> steps_;
    size_t at_ = 0;
    int ticks_ = 0;
    bool begun_ = false, done_ = false, busy_ = false;
    DWORD stepStart_ = 0;
    int shots_ = 0;
    Shot shot_, before_;
    std::string shotName_;
    std::vector<std::string> failures_;
};

}  // namespace walk
