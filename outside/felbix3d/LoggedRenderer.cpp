/*
 * Slots record their name through Note and then hand their arguments unchanged to the rasteriser,
 * so a call is in the log before its drawing is done; the two unused slots stop after the entry.
 * The lock guards the log alone and is released before drawing starts.
 */
#include "outside/felbix3d/LoggedRenderer.h"

#include <cstring>

void LoggedRenderer::Note(const char* slot)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (full_)
        return;
    // One more byte for the separating blank, except before the first name.
    size_t needed = std::strlen(slot) + (calls_.empty() ? 0 : 1);
    // Four bytes stay free for " ...", so the marker still fits within kLogLimit.
    if (calls_.size() + needed > kLogLimit - 4) {
        calls_ += calls_.empty() ? "..." : " ...";
        // Without this, a shorter name such as "End" could still fit after the dots.
        full_ = true;
        return;
    }
    if (!calls_.empty())
        calls_ += ' ';
    calls_ += slot;
}

std::string LoggedRenderer::Calls() const
{
    std::lock_guard<std::mutex> hold(lock_);
    // The copy is made before the lock is released.
    return calls_;
}

void LoggedRenderer::Begin()
{
    Note("Begin");
    renderer_.Begin();
}

void LoggedRenderer::End()
{
    Note("End");
    renderer_.End();
}

void LoggedRenderer::BeginFrame()
{
    Note("BeginFrame");
    renderer_.BeginFrame();
}

void LoggedRenderer::EndFrame()
{
    Note("EndFrame");
    renderer_.EndFrame();
}

void LoggedRenderer::SetTarget(const RenderTarget* target)
{
    Note("SetTarget");
    renderer_.SetTarget(target);
}

void LoggedRenderer::Unused5()
{
    Note("Unused5");
}

void LoggedRenderer::SetMaterial(const RenderMaterial* material)
{
    Note("SetMaterial");
    renderer_.SetMaterial(material);
}

void LoggedRenderer::SetLight(const RenderLight* light)
{
    Note("SetLight");
    renderer_.SetLight(light);
}

void LoggedRenderer::SetTransform(const float* matrix16)
{
    Note("SetTransform");
    renderer_.SetTransform(matrix16);
}

void LoggedRenderer::Unused9()
{
    Note("Unused9");
}

void LoggedRenderer::DrawMesh(const float* vertices, int vertexCount, const float* normals, const int* faces,
                              int faceCount, int reserved)
{
    Note("DrawMesh");
    renderer_.DrawMesh(vertices, vertexCount, normals, faces, faceCount, reserved);
}
