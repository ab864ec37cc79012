// One entry of an avatar's mesh list: which mesh to attach and how to colour it. The list is kept
// by the avatar drawable and filled before its model loads; 76 bytes, written raw when the
// drawable is serialised.
#pragma once

#include <cstdint>

struct ModelMeshInfo {
    char name[64];       // NUL-terminated mesh name
    uint32_t colour;     // 0x00RRGGBB
    uint32_t useColour;  // 1: colour the mesh with `colour` instead of its material
    uint32_t kind;       // 0 base mesh, 1 equipped item, 2 item mesh set by SetItemMeshes
};
static_assert(sizeof(ModelMeshInfo) == 76, "mesh list entries are written raw");
