/*
 * Renders a named model through the graphics server into a temporary pixel buffer and hands that
 * to the caller's image.
 */
#include "gfx/server/ModelImages.h"

#include <cstdint>
#include <vector>

#include "gfx/picture/GfxImage.h"
#include "gfx/server/GfxServer.h"

bool RenderModelToImage(GfxImage& image, const char* modelName)
{
    // Emptied before the checks, so that a failed call cannot leave an earlier picture behind.
    image.Free();
    GfxServer* gfx = GfxServer::Instance();
    if (gfx == nullptr || modelName == nullptr)
        return false;
    const SceneSettings& scene = gfx->GetConfig();
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!gfx->RenderSwfToImage(pixels, modelName, scene.width, scene.height, &width, &height))
        return false;
    return image.Assign(pixels.data(), width, height, 4);
}

bool RenderMarkToImage(GfxImage& image)
{
    return RenderModelToImage(image, "mark.swf");
}
