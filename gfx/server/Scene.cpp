/*
 * Implements what the scene kinds share: creation by extension, the serialised form, parameters,
 * and the root drawable that answers for readiness and duration. The playing operations are
 * defaults for the kinds to override; here Update reports the scene over and Prepare fails. Attach
 * stores a viewer that the scene does not own, and OnUnplug forgets it.
 */
#include "gfx/server/Scene.h"

#include <cmath>

#include "foundation/sys/Archive.h"
#include "foundation/sys/SysPath.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/GfxServer.h"

namespace {

// A size truncated towards zero; NaN and sizes past the 32-bit range cannot be stored as they are.
int32_t Truncate(float value)
{
    if (std::isnan(value))
        return 0;
    // INT32_MAX has no exact float form: this constant is 2147483648, already one too large for
    // the cast, so equality has to be caught as well.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

Scene::Scene(int kind) : kind_(static_cast<uint8_t>(kind)) {}

Scene* Scene::CreateScene(const char* name)
{
    if (!name)
        return nullptr;
    const std::string extension = GetExtFromPath(name);
    Scene* scene = nullptr;
    if (extension == ".2d")
        scene = new Scene2D(GfxServer::kKind2D);
    else if (extension == ".ui")
        scene = new SceneUI;
    else if (extension == ".drw")
        scene = new Scene3D(GfxServer::kKind3D);
    else if (extension == ".ef")
        scene = new Scene2D(GfxServer::kKindEffect);
    if (scene)
        scene->SetText(name);
    return scene;
}

bool Scene::IsReady()
{
    return root_.IsReady();
}

bool Scene::Serialize(Archive& archive)
{
    if (!archive.IsReading()) {
        WriteString(archive, text_);
        return WriteU32(archive, longFlag_ != 0 ? 1 : 0) &&
               WriteU32(archive, static_cast<uint32_t>(Truncate(width_))) &&
               WriteU32(archive, static_cast<uint32_t>(Truncate(height_))) && root_.Serialize(archive);
    }
    // Read into locals in the order they were written and stored only once the root has been read,
    // so a failure at any point leaves the scene's own fields as they were.
    std::string text;
    uint32_t flag = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadString(archive, text) || !ReadU32(archive, flag) || !ReadU32(archive, width) || !ReadU32(archive, height))
        return false;
    if (!root_.Serialize(archive))
        return false;
    text_ = text;
    longFlag_ = flag;
    // The signed cast restores negative sizes: -1 is written as 0xFFFFFFFF and comes back as -1.
    width_ = static_cast<float>(static_cast<int32_t>(width));
    height_ = static_cast<float>(static_cast<int32_t>(height));
    return true;
}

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

// Size, text, flags and viewer stay; only the drawables and the parameters are cleared.
void Scene::Reset()
{
    root_.Unload();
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

float Scene::GetDuration()
{
    // Without timed drawables the range stays as it starts, (+65535, -65535).
    float start = DrawObj::kRangeStart;
    float end = DrawObj::kRangeEnd;
    root_.TimeRange(start, end);
    // An untimed scene gives -65535 - 65535 = -131070, which is kNoDuration, so callers have to
    // expect a negative result.
    return end - start;
}

void Scene::AddDrawObj(DrawObj* child)
{
    root_.AddChild(child);
}

void Scene::SetSize(float width, float height)
{
    width_ = width;
    height_ = height;
}

void Scene::SetParam(int index, int32_t value)
{
    if (index >= 0 && index < kParamCount)
        params_[index] = value;
}

int32_t Scene::GetParam(int index) const
{
    return index >= 0 && index < kParamCount ? params_[index] : 0;
}
