// Model files from hostile bytes. The first byte picks the reader: a character description, a
// static mesh, or one of the skeletal library's files (skeleton, mesh, animation, material). A file
// of the library that passes its check is then read by the library itself, which must not crash,
// read past the bytes or loop: the check is what stands between the archive and its readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/native/cal3d.h"
#include "gfx/models/CalFileCheck.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/SmfMesh.h"
#include "testing/FuzzSupport.h"

namespace {

// A skeleton of two bones for the animations and meshes to name.
CalCoreSkeletonPtr TwoBones()
{
    CalCoreSkeletonPtr skeleton(new CalCoreSkeleton);
    for (int b = 0; b < 2; ++b) {
        CalCoreBone* bone = new CalCoreBone(b ? "tail" : "root");
        bone->setParentId(b - 1);
        bone->setCoreSkeleton(skeleton.get());
        skeleton->addCoreBone(bone);
    }
    skeleton->getCoreBone(0)->addChildId(1);
    return skeleton;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 6;
    ++data;
    --size;
    std::string why;
    switch (kind) {
    case 0:
        for (const ModelCfgLine& line : ParseModelCfg(std::string(reinterpret_cast<const char*>(data), size)))
            if (line.key.find_first_of(" \t=\r\n") != std::string::npos ||
                line.value.find_first_of(" \t=\r\n") != std::string::npos)
                __builtin_trap();
        break;
    case 1: {
        SmfMesh mesh;
        if (SmfMesh::Read(data, size, mesh, why)) {
            const std::string again = mesh.Write();
            SmfMesh back;
            if (!SmfMesh::Read(reinterpret_cast<const uint8_t*>(again.data()), again.size(), back, why))
                __builtin_trap();
        }
        break;
    }
    case 2:
        if (CalFileCheck::Skeleton(data, size, why)) {
            CalMemorySource source(data, size);
            CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(source);
            if (skeleton)
                skeleton->calculateState();
        }
        break;
    case 3:
        if (CalFileCheck::Mesh(data, size, 2, CalFileCheck::kFirstVersion, CalFileCheck::kLastVersion, why)) {
            CalMemorySource source(data, size);
            CalLoader::loadCoreMesh(source);
        }
        break;
    case 4:
        if (CalFileCheck::Animation(data, size, 2, why)) {
            CalCoreSkeletonPtr skeleton = TwoBones();
            CalMemorySource source(data, size);
            CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(source, skeleton.get());
            if (animation) {
                for (CalCoreTrack* track : animation->getListCoreTrack()) {
                    track->destroy();
                    delete track;
                }
                animation->getListCoreTrack().clear();
            }
        }
        break;
    default:
        if (CalFileCheck::Material(data, size, why)) {
            CalMemorySource source(data, size);
            CalLoader::loadCoreMaterial(source);
        }
        break;
    }
    return 0;
}
