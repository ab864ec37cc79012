// The emotion, clip and item-mesh lookups of WorldMgr. Where several rows match, one is drawn at
// random, so a pet does not always show the same face for the same mood.
#include "world/WorldMgr.h"

#include "foundation/sys/SysChecksum.h"

namespace {

// The k-th (k drawn at random) of the rows of that model and name; null when none matches.
template <typename Row>
Row* PickRow(std::vector<Row>& rows, int model, const std::string& name)
{
    int count = 0;
    for (const Row& row : rows)
        if (row.model == model && row.name == name)
            ++count;
    if (count == 0)
        return nullptr;
    int k = RandomInt(count);
    for (Row& row : rows)
        if (row.model == model && row.name == name && k-- == 0)
            return &row;
    return nullptr;
}

}  // namespace

MeshSetRow* WorldMgr::FindModelRow(int model, const std::string& name)
{
    return PickRow(emotions, model, name);
}

std::vector<ModelMeshInfo>* WorldMgr::FindModelMeshes(int model, const std::string& name)
{
    MeshSetRow* row = FindModelRow(model, name);
    return row ? &row->meshes : nullptr;
}

std::string WorldMgr::GetModelName(int emotionId) const
{
    for (const MeshSetRow& row : emotions)
        if (row.key == emotionId)
            return row.name;
    return std::string();
}

EmotionClip* WorldMgr::FindEmotionClip(int model, const std::string& name)
{
    return PickRow(emotionClips, model, name);
}

std::vector<ModelMeshInfo>* WorldMgr::FindItemMesh(int petType, int itemId)
{
    for (MeshSetRow& row : itemMeshes)
        if (row.model == petType && row.key == itemId)
            return &row.meshes;
    return nullptr;
}
