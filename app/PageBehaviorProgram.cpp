#include "app/PageBehaviorProgram.h"

#include "app/FrameworkServer.h"
#include "app/UICanvasHelper.h"
#include "app/UIHelper.h"
#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"
#include "foundation/sys/FundLock.h"
#include "gfx/GfxFace.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/server/DIBSection.h"
#include "gfx/server/SlotDataSingleShot.h"

namespace {

// The frame of a graphics row, kept by the graphics server's single-shot observer and copied
// into a bitmap for the page's window. It asks the program's graphics face each time: the picture
// lives as long as the page behaviour, longer than one face may.
class RowPictureProgram : public RowPictureHost {
public:
    bool Watch(int row) override
    {
        row_ = row;
        {
            fund::lock::scoped_lock<fund::lock::critical_section> hold(shot_.lock);
            shot_.captured.store(false);
        }
        return Neighbours::Gfx().WatchRowFrames(row_, &shot_);
    }

    void StopWatching() override { Neighbours::Gfx().WatchRowFrames(row_, nullptr); }

    bool TakeFrame(HWND window) override
    {
        fund::lock::scoped_lock<fund::lock::critical_section> hold(shot_.lock);
        if (!shot_.captured.load())
            return false;
        // The frame's size may have been announced anew since it was kept: copy only a frame
        // that holds all the bytes its size says.
        const uint64_t bytes = shot_.width > 0 && shot_.height > 0 && shot_.bytesPerPixel > 0
                                   ? uint64_t(shot_.width) * uint64_t(shot_.height) * uint64_t(shot_.bytesPerPixel)
                                   : 0;
        if (bytes != 0 && bytes <= shot_.pixels.size() &&
            picture_.Assign(shot_.pixels.data(), shot_.width, shot_.height, shot_.bytesPerPixel)) {
            GfxImage flat;
            if (picture_.GetBpp() == 4
                    ? FlattenOnColor(picture_, kBackground, flat)
                    : flat.Assign(picture_.GetPixels(), picture_.GetWidth(), picture_.GetHeight(), picture_.GetBpp())) {
                bitmap_.CreateFromPixels(window, flat.GetPixels(), flat.GetWidth(), flat.GetHeight(), flat.GetBpp());
            }
        }
        Neighbours::Gfx().WatchRowFrames(row_, nullptr);
        shot_.captured.store(false);
        return true;
    }

    void Draw(HDC dc) override { bitmap_.Draw(dc, 0, 0); }

private:
    static constexpr uint32_t kBackground = 0;
    GfxImage picture_;
    DIBSection bitmap_;
    GfxServer::SlotDataSingleShot shot_;
    int row_ = 0;
};

}  // namespace

CmdDispatcher* PageBehaviorProgram::GetCmdDispatcher()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework ? framework->GetCmdDispatcher() : nullptr;
}

void PageBehaviorProgram::FireEvent(const char* name)
{
    UIHelper::FireEvent(name);
}

void PageBehaviorProgram::RemoveActor(int actor)
{
    Neighbours::Behavior().RemoveActor(actor);
}

std::unique_ptr<RowPictureHost> PageBehaviorProgram::NewRowPicture()
{
    return std::make_unique<RowPictureProgram>();
}

WTLUIServer::UICanvasHelper* PageBehaviorProgram::GetCanvasHelper()
{
    return UICanvasHelper::Instance();
}
