/*
 * Shows HTML text in a bubble viewer and keeps the answer given there. SetContent has to come
 * before Attach, which measures the text and fades the bubble in; Update then refreshes it until
 * the viewer reports it done, and takes the answer.
 */
#include "gfx/server/SceneUI.h"

#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerUI.h"

SceneUI::SceneUI() : Scene(GfxServer::kKindBubble) {}

void SceneUI::SetContent(const std::string& html, float seconds, uint8_t flag)
{
    // An empty text keeps the previous one, while the seconds and the flag are replaced in any
    // case.
    if (!html.empty())
        content_ = html;
    seconds_ = seconds;
    SetFlag(flag);
}

bool SceneUI::Serialize(Archive&)
{
    return true;
}

SceneViewerUI* SceneUI::Bubble() const
{
    return dynamic_cast<SceneViewerUI*>(viewer_);
}

int SceneUI::Attach(SceneViewerBase* viewer)
{
    answer_.clear();
    viewer_ = viewer;
    if (SceneViewerUI* bubble = Bubble()) {
        bubble->MeasureHtml(this, content_, seconds_);
        float fade = 0.0f;
        if (ScriptValInt* values = GfxServer::LiveSystemValues())
            fade = values->GetFloat(kSysBubbleFloat, 0.0f);
        bubble->FadeIn(fade);
    }
    // There are no frame records to count: the bubble lasts until Update returns 0.
    return 0;
}

int SceneUI::Update(SceneViewerBase* viewer, float)
{
    auto* bubble = dynamic_cast<SceneViewerUI*>(viewer);
    // Only a bubble viewer can show a bubble: anywhere else it is over at once.
    if (!bubble)
        return 0;
    bubble->Refresh();
    bubble->KeepOnTop();
    if (!bubble->IsDone())
        return 2;
    answer_ = bubble->GetAnswer();
    return 0;
}

void SceneUI::OnUnplug()
{
    if (viewer_)
        viewer_->FadeOutNow();
    viewer_ = nullptr;
}

void SceneUI::Reset()
{
    // The viewer drops the text: nothing of this bubble stays on screen or answers later.
    if (SceneViewerUI* bubble = Bubble())
        bubble->MeasureHtml(nullptr, std::string(), 0.0f);
    viewer_ = nullptr;
    Scene::Reset();
}

void SceneUI::Restart()
{
    // The text is gone after this, so SetContent is needed again before the next Attach.
    content_.clear();
    viewer_ = nullptr;
}

bool SceneUI::Prepare(HWND)
{
    return true;
}
