// One entry of an avatar's mesh list: which mesh to attach and how to colour it. The list is kept
// by the avatar drawable and filled before its model loads; 76 bytes, written raw when the
// drawable is serialised.
#pragma once

#include <cstdint>
#include <string>

// The world's mesh tables fill the same record (name and colour) for the drawables.
struct ModelMeshInfo {
    static constexpr size_t kNameSize = 64;

    char name[kNameSize] = {};  // NUL-terminated mesh name
    uint32_t colour = 0;        // 0x00BBGGRR
    uint32_t useColour = 0;     // 1: colour the mesh with `colour` instead of its material
    uint32_t kind = 0;          // 0 base mesh, 1 equipped item, 2 item mesh set by SetItemMeshes

    // Stores at most kNameSize - 1 bytes of the name.
    void SetName(const std::string& text)
    {
        const size_t n = text.size() < kNameSize - 1 ? text.size() : kNameSize - 1;
        text.copy(name, n);
        name[n] = '\0';
    }
};
static_assert(sizeof(ModelMeshInfo) == 76, "mesh list entries are written raw");
