// The emotion image, emotion mesh sets, emotion clips and item-mesh loaders of GfxConfig.
#include "world/GfxConfig.h"

#include <cstdio>
#include <memory>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/ResourceMgr.h"
#include "world/WorldMgr.h"

// Fetches emotion and item-mesh data and leaves the decoding to the Parse functions. LoadEmotions
// reads the mesh image anew on every call and passes it along with the text. An entry that cannot
// be read leaves its world table as it was.
void GfxConfig::ReadEmoImage(EmoImage& image)
{
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry("emofiles.zip", "emo.img", &size));
    if (!bytes) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find emo.img\n");
        return;
    }
    // A size that is not positive is passed as 0, so the cast cannot turn a negative into a huge
    // length.
    ParseEmoImage(bytes.get(), size > 0 ? static_cast<size_t>(size) : 0, image);
}

bool GfxConfig::LoadEmotions(WorldMgr& world, const char* archive, const std::string& entry)
{
    std::string text;
    if (!ReadArchiveText(archive, entry, text)) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find %s, %s\n", archive, entry.c_str());
        return false;
    }
    EmoImage image;
    // A missing image does not stop the load; the rows are then parsed against an empty one.
    ReadEmoImage(image);
    ParseEmotions(text, image, world.emotions);
    return true;
}

bool GfxConfig::LoadEmotionClips(WorldMgr& world, const std::string& entry)
{
    std::string text;
    if (!ReadByName(entry, text))
        return false;
    ParseEmotionClips(text, world.emotionClips);
    return true;
}

bool GfxConfig::LoadItemMeshes(WorldMgr& world, const std::string& entry)
{
    std::string text;
    if (!ReadByName(entry, text))
        return false;
    ParseItemMeshes(text, world.itemMeshes);
    return true;
}
