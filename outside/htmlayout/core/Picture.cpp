#include "outside/htmlayout/core/Picture.h"

#include <mutex>

#include "outside/htmlayout/core/DevIL.h"

namespace hl {

namespace {

// A page's pictures are small; anything beyond these is refused before or after decoding.
constexpr size_t kMaxBytes = 16u << 20;
constexpr int kMaxSide = 4096;

// DevIL keeps global state: one decoder at a time, initialised once.
std::mutex& DecoderLock() {
  static std::mutex m;
  return m;
}

void InitDecoder() {
  static bool done = false;
  if (done) return;
  ilInit();
  ilEnable(IL_ORIGIN_SET);
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  done = true;
}

}  // namespace

bool Picture::Decode(std::string_view bytes, Picture& out) {
  out = Picture();
  if (bytes.empty() || bytes.size() > kMaxBytes) return false;
  std::lock_guard<std::mutex> lock(DecoderLock());
  InitDecoder();
  ILuint id = 0;
  ilGenImages(1, &id);
  ilBindImage(id);
  bool ok = ilLoadL(IL_TYPE_UNKNOWN, bytes.data(), static_cast<ILuint>(bytes.size())) == IL_TRUE;
  const int w = ok ? ilGetInteger(IL_IMAGE_WIDTH) : 0;
  const int h = ok ? ilGetInteger(IL_IMAGE_HEIGHT) : 0;
  ok = ok && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) == IL_TRUE;
  const ILubyte* data = ok ? ilGetData() : nullptr;
  if (data) {
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      const ILubyte* p = data + i * 4;
      const uint32_t a = p[3];
      if (a != 255) out.opaque = false;
      const uint32_t b = p[0] * a / 255, g = p[1] * a / 255, r = p[2] * a / 255;
      out.pixels[i] = b | (g << 8) | (r << 16) | (a << 24);
    }
  }
  ilDeleteImages(1, &id);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return data != nullptr;
}

}  // namespace hl
