/*
 * Runs a scene's filters frame by frame. ApplyFilter drops frames outside the span, and GetFilter
 * finds or creates the filter object, which filters_ owns and keeps for later frames.
 */
#include "gfx/anim/FilterUser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "gfx/server/GfxServer.h"

FilterUser::~FilterUser() = default;

FilterBase* FilterUser::GetFilter(const FrameControl::FilterParams& params)
{
    std::string name = params.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const std::unique_ptr<FilterBase>& filter : filters_) {
        // Other parameters are not compared: items alike in name, span and target share one
        // object, set up from the first, though Apply receives the current record.
        if (filter->GetName() == name && filter->GetStart() == params.start && filter->GetEnd() == params.end &&
            filter->GetTargetKind() == params.targetKind)
            return filter.get();
    }
    std::unique_ptr<FilterBase> filter = CreateFilter(name);
    // An unknown name is not remembered, and ApplyFilter then does nothing.
    if (!filter)
        return nullptr;
    filter->Setup(params);
    filters_.push_back(std::move(filter));
    return filters_.back().get();
}

void FilterUser::ApplyFilter(int32_t frame, SceneViewerBase* viewer, DIBSection* picture,
                             const FrameControl::FilterParams* params)
{
    if (!params || frame < params->start || frame > params->end)
        return;
    if (FilterBase* filter = GetFilter(*params))
        filter->Apply(frame, GfxServer::Instance(), viewer, picture, *params);
}
