// Pictures of model resources at the graphics server's scene size (the "[scene]" width and
// height): a model by name (a photo background), or the photo watermark "mark.swf". The image is
// bottom-up, 4 bytes per pixel, premultiplied as the animation player draws.
#pragma once

class GfxImage;

// False (and an empty image) without a graphics server or when the model cannot be rendered.
bool RenderModelToImage(GfxImage& image, const char* modelName);
bool RenderMarkToImage(GfxImage& image);
