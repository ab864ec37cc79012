/*
 * Plays one archive entry through one animation player: Load reads the entry's bytes into the
 * player, Render gives the player its buffer, and the other calls pass through when a player
 * exists.
 */
#include "gfx/server/Model2D.h"

#include <vector>

#include "foundation/data/ZipFileSystem.h"
#include "outside/pelto/PeltoLibrary.h"

Model2D::~Model2D()
{
    if (player_)
        player_->Release();
}

bool Model2D::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    if (!player_)
        player_ = PeltoCreatePlayer();
    if (!player_)
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, entryName, nullptr, bytes, index) || bytes.empty())
        return false;
    return player_->Load(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void Model2D::GetInfo(PeltoInfo& info) const
{
    info = PeltoInfo{};
    if (player_)
        player_->GetInfo(&info);
}

void Model2D::Render(int32_t width, int32_t height, int32_t bytesPerPixel, void* pixels, const void* owner)
{
    // Cleared first, so that each path that sets no target also leaves no owner.
    targetOwner_ = nullptr;
    if (!player_)
        return;
    // Multiplied in 64 bits because 65536 x 65536 x 4 would wrap to 0 in 32; the player takes a
    // 32-bit size, so larger buffers are refused below.
    const uint64_t size =
        width > 0 && height > 0 && bytesPerPixel > 0 ? uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel) : 0;
    if (!pixels || size == 0 || size > UINT32_MAX) {
        // No usable buffer: the player keeps none either.
        player_->SetTarget(0, 0, bytesPerPixel, nullptr, 0);
        return;
    }
    player_->SetTarget(width, height, bytesPerPixel, pixels, static_cast<uint32_t>(size));
    targetOwner_ = owner;
}

void Model2D::Play(int32_t flag)
{
    if (player_)
        player_->Play(flag);
}
