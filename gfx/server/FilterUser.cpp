/*
 * Runs the filters a frame names over a viewer's picture and keeps the filter objects it makes for
 * later ticks. ApplyFrameFilters turns the frame's indices into records and sends each through
 * RunFilter, which a subclass may override, to ApplyFilter; that checks the span and asks
 * GetFilter for the kept object. Filters aimed at the viewer or the active window work on the
 * viewer's own picture. The buddy's work on the partner's picture, which is pushed and then put
 * back from a copy.
 */
#include "gfx/server/FilterUser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "gfx/picture/GfxImage.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"

FilterUser::~FilterUser() = default;

bool FilterUser::WrapPicture(SceneViewerBase* viewer, GfxImage& image)
{
    DIBSection& picture = viewer->GetPicture();
    if (picture.IsEmpty() || picture.Bytes() == nullptr || picture.BytesPerPixel() != 4)
        return false;
    // No pixels are copied here, so the image must not be used after the section is freed or
    // resized.
    GfxImage wrapped(picture.Bytes(), picture.Width(), picture.Height(), 4);
    image.Swap(wrapped);
    return true;
}

FilterBase* FilterUser::GetFilter(const FrameControl::FilterParams& params)
{
    std::string name = params.name;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const std::unique_ptr<FilterBase>& filter : filters_) {
        if (filter->GetName() == name && filter->GetStart() == params.start && filter->GetEnd() == params.end &&
            filter->GetTargetKind() == params.targetKind)
            return filter.get();
    }
    std::unique_ptr<FilterBase> filter = CreateFilter(name);
    // An unknown name is not remembered, so each later frame that names it tries CreateFilter
    // again.
    if (!filter)
        return nullptr;
    filter->Setup(params);
    filters_.push_back(std::move(filter));
    return filters_.back().get();
}

void FilterUser::ApplyFilter(int32_t frame, SceneViewerBase* viewer, DIBSection* picture,
                             const FrameControl::FilterParams* params)
{
    // The span is tested before GetFilter, so a filter is first made when play reaches its span:
    // start 10 and end 12 run it at 10, 11 and 12.
    if (!params || frame < params->start || frame > params->end)
        return;
    if (FilterBase* filter = GetFilter(*params))
        filter->Apply(frame, GfxServer::Instance(), viewer, picture, *params);
}

void FilterUser::ApplyFrameFilters(const FrameControl::CFrameSeq& seq, const FrameControl::FrameRecord& record,
                                   int32_t position, SceneViewerBase* viewer)
{
    if (record.filters.empty())
        return;
    // The viewer's own filters first, then those that act on the active window; indices that name
    // no filter record are dropped on the way.
    std::vector<const FrameControl::FilterParams*> left;
    for (int32_t index : record.filters)
        if (const FrameControl::FilterParams* params = seq.GetFilterParams(index))
            left.push_back(params);
    // Each pass runs one kind and carries the others over in their order. Kinds active window,
    // viewer, buddy run the viewer's first and leave active window, buddy; the second pass leaves
    // the buddy's.
    for (int32_t kind : {FrameControl::kTargetMe, FrameControl::kTargetActWnd}) {
        std::vector<const FrameControl::FilterParams*> rest;
        for (const FrameControl::FilterParams* params : left) {
            if (params->targetKind != kind)
                rest.push_back(params);
            else
                RunFilter(position, viewer, &viewer->GetPicture(), *params);
        }
        left.swap(rest);
    }
    if (left.empty())
        return;
    // The buddy's filters show on the partner's window for this tick only.
    GfxServer* server = GfxServer::Instance();
    SceneViewerBase* partner = server ? server->GetPartnerViewer(viewer) : nullptr;
    if (!partner)
        return;
    GfxImage partnerPicture;
    GfxImage saved;
    // Taken before any buddy filter runs. When the partner has no 32-bit picture, saved stays
    // empty and nothing is put back below.
    if (WrapPicture(partner, partnerPicture))
        saved.Assign(partnerPicture.GetPixels(), partnerPicture.GetWidth(), partnerPicture.GetHeight(), 4);
    for (const FrameControl::FilterParams* params : left)
        if (params->targetKind == FrameControl::kTargetBuddy)
            RunFilter(position, partner, &partner->GetPicture(), *params);
    // The push must come before the copy back, or the window would show the unfiltered picture.
    partner->PushLayeredFrame(255);
    if (saved.GetPixels())
        partner->CopyPicture(saved);
}

void FilterUser::RunFilter(int32_t position, SceneViewerBase* viewer, DIBSection* picture,
                           const FrameControl::FilterParams& params)
{
    ApplyFilter(position, viewer, picture, &params);
}
