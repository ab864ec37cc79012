/*
 * Supplies the neutral behaviour of a scene that draws nothing: no pixels, no cache path, no
 * frames, yet prepared from the start. Attach only borrows the viewer, and OnUnplug forgets it
 * without freeing it.
 */
#include "gfx/scene/Scene.h"

Scene::Scene(int kind) : kind_(static_cast<uint8_t>(kind)) {}

int Scene::FrameTiming()
{
    return 0;
}

void Scene::OnUnplug()
{
    viewer_ = nullptr;
}

int Scene::Attach(SceneViewerBase* viewer)
{
    viewer_ = viewer;
    return 1;
}

int Scene::Update(SceneViewerBase*, float)
{
    return 0;
}

bool Scene::IsPrepared()
{
    return true;
}

int Scene::GetKind()
{
    return kind_;
}

void Scene::Reset()
{
    for (int32_t& param : params_)
        param = 0;
}

void Scene::Restart() {}

bool Scene::Prepare(HWND)
{
    return false;
}

int Scene::GetFrameNumber()
{
    return 0;
}

const void* Scene::GetFramePixels()
{
    return nullptr;
}

std::string Scene::GetCachePath()
{
    return std::string();
}

void Scene::SetSize(float width, float height)
{
    width_ = width;
    height_ = height;
}

void Scene::SetParam(int index, int32_t value)
{
    // An index outside 0 to kParamCount - 1 is dropped, and GetParam answers 0 for it.
    if (index >= 0 && index < kParamCount)
        params_[index] = value;
}

int32_t Scene::GetParam(int index) const
{
    return index >= 0 && index < kParamCount ? params_[index] : 0;
}
