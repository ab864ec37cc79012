// The model of a ".swf" entry: an animation played by the animation player of Pelto.dll into a
// 32-bit buffer. The model owns one player, made when it loads; without the library it has none,
// its load fails and the resource manager keeps no model for the name.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/models/Model.h"
#include "outside/pelto/PeltoPlayer.h"

class Model2D : public Model {
public:
    Model2D() = default;
    // Releases the player.
    ~Model2D() override;
    Model2D(const Model2D&) = delete;
    Model2D& operator=(const Model2D&) = delete;

    // Makes the player (once) and loads the entry into it; the player's result. The player stays
    // with the model even when the entry did not load.
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;

    // Size, frame time and frame count; all zero without a player.
    void GetInfo(PeltoInfo& info) const;
    // Draws the current frame into a buffer of width × height × bytesPerPixel bytes, which the
    // player keeps as its target; null pixels (or no size) leave the player without a target.
    // Nothing without a player. The owner names who set the target (a scene; null for anyone
    // else), since scenes that share the model take the target from each other.
    void Render(int32_t width, int32_t height, int32_t bytesPerPixel, void* pixels, const void* owner = nullptr);
    const void* GetTargetOwner() const { return targetOwner_; }
    void Play(int32_t flag);

    // The player itself, for the scene that plays the model; null without one.
    PeltoPlayer* GetPlayer() const { return player_; }

private:
    PeltoPlayer* player_ = nullptr;
    const void* targetOwner_ = nullptr;
};
