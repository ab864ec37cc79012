// What a scene that plays a frame sequence inherits to run its movement filters: for every filter
// record a frame names, the filter made for that record (once, on first use) runs on the viewer.
// Wine only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/anim/CFrameSeq.h"
#include "gfx/server/FilterBase.h"

class DIBSection;
class GfxImage;
class SceneViewerBase;

class FilterUser {
public:
    FilterUser() = default;
    virtual ~FilterUser();
    FilterUser(const FilterUser&) = delete;
    FilterUser& operator=(const FilterUser&) = delete;

    // The filter of the record: an existing one of the same name (in lower case), span and
    // target, else a new one, set up from the record. Null when the name is no filter.
    FilterBase* GetFilter(const FrameControl::FilterParams& params);
    // Runs the record's filter when frame lies in [start, end], both included (scenes pass the play
    // position after taking the frame, so the last frame of a span arrives as its end).
    void ApplyFilter(int32_t frame, SceneViewerBase* viewer, DIBSection* picture,
                     const FrameControl::FilterParams* params);

    // A frame's filters in three passes: those on the viewer itself, then those on the active
    // window (indices that name no filter record are dropped), then, when a partner viewer
    // exists, the buddy's filters on the partner's picture, pushed and restored at once so they
    // show for this tick only.
    void ApplyFrameFilters(const FrameControl::CFrameSeq& seq, const FrameControl::FrameRecord& record,
                           int32_t position, SceneViewerBase* viewer);

    size_t GetFilterCount() const { return filters_.size(); }

protected:
    // The picture a viewer's scene draws into, as an image over the section's own bytes (32-bit
    // rows have no padding); false when the viewer has no 32-bit picture.
    static bool WrapPicture(SceneViewerBase* viewer, GfxImage& image);

    // Runs one filter record on a viewer and its picture for the frame at that play position.
    virtual void RunFilter(int32_t position, SceneViewerBase* viewer, DIBSection* picture,
                           const FrameControl::FilterParams& params);

private:
    std::vector<std::unique_ptr<FilterBase>> filters_;
};
