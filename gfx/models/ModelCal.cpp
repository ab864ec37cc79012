/*
 * A model is assembled from a text entry whose key=value lines name its parts. ParseModelCfg
 * splits the text, and Load acts on the lines in order, so the skeleton line must precede the
 * animations and skinned meshes checked against its bones. Each part is read through ReadEntry,
 * checked by CalFileCheck and only then given to the library through a CalMemorySource. A part
 * that fails is left out without failing the model. Animations can also be added later by name
 * through EnsureAnimation.
 */
#include "gfx/models/ModelCal.h"

#include <cstdio>
#include <cstdlib>

#include "common/native/cal3d.h"
#include "foundation/core/Log.h"
#include "gfx/models/CalFileCheck.h"

namespace {

// These characters end a key or a value, so neither can contain a space or an equals sign: "mesh=a
// b" yields the value "a".
bool IsStop(char c)
{
    return c == ' ' || c == '=' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void Refused(const std::string& name, const std::string& why)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "model part %s refused: %s\n", name.c_str(),
        why.c_str());
}

}  // namespace

// Blanks around the key and the value are dropped: "  mesh = body.cmf" gives "mesh" and
// "body.cmf". Lines without an equals sign are skipped, but an empty value is kept. A # starts a
// comment only as the first character that is not blank.
std::vector<ModelCfgLine> ParseModelCfg(const std::string& text)
{
    std::vector<ModelCfgLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t at = start;
        // Moving on before any `continue` keeps a skipped line from being parsed forever.
        start = end + 1;
        while (at < end && IsBlank(text[at]))
            ++at;
        if (at == end || text[at] == '\r' || text[at] == '#')
            continue;
        const size_t keyStart = at;
        while (at < end && !IsStop(text[at]))
            ++at;
        ModelCfgLine line;
        line.key = text.substr(keyStart, at - keyStart);
        while (at < end && IsBlank(text[at]))
            ++at;
        if (at == end || text[at] != '=')
            continue;
        ++at;
        while (at < end && IsBlank(text[at]))
            ++at;
        const size_t valueStart = at;
        while (at < end && !IsStop(text[at]))
            ++at;
        line.value = text.substr(valueStart, at - valueStart);
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// The library's animations do not free their tracks and keyframes.
void FreeTracks(CalCoreAnimation* animation)
{
    if (!animation)
        return;
    for (CalCoreTrack* track : animation->getListCoreTrack()) {
        track->destroy();
        delete track;
    }
    // The pointers left in the list are dangling by now and must not be reached again.
    animation->getListCoreTrack().clear();
}

}  // namespace

ModelCal::ModelCal() : core_(new CalCoreModel("dummy")) {}

// Runs while core_ is still alive, since members are destroyed after this body. The tracks have to
// go first, while the animations can still be reached.
ModelCal::~ModelCal()
{
    for (int i = 0; i < core_->getCoreAnimationCount(); ++i)
        FreeTracks(core_->getCoreAnimation(i));
}

// Fails only when the configuration entry itself cannot be read. Unknown keys are ignored, and for
// a repeated scale or materials line the last one wins.
bool ModelCal::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    // Must be set before the lines are handled, because ReadEntry looks up every part through it.
    index_ = index;
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, entryName, nullptr, bytes, index))
        return false;
    for (const ModelCfgLine& line : ParseModelCfg(std::string(bytes.begin(), bytes.end()))) {
        // atof and atoi give 0 for text that is not a number, so an empty value sets 0 instead of
        // keeping the earlier setting.
        if (line.key == "scale")
            scale_ = static_cast<float>(std::atof(line.value.c_str()));
        else if (line.key == "materials")
            materials_ = std::atoi(line.value.c_str());
        else if (line.key == "skeleton")
            LoadSkeleton(line.value);
        else if (line.key == "animation")
            LoadAnimation(line.value);
        else if (line.key == "mesh")
            LoadMesh(line.value);
        else if (line.key == "material")
            LoadMaterial(line.value);
    }
    // Waits until all lines are handled, so every material has its id. Each gets a thread of the
    // same number, mapped in set 0 to itself: material 2 is reached through thread 2. The thread
    // must exist before it is mapped.
    for (int i = 0; i < core_->getCoreMaterialCount(); ++i) {
        core_->createCoreMaterialThread(i);
        core_->setCoreMaterialId(i, 0, i);
    }
    return true;
}

// Returns 0 or -1, not an id, as a model has one skeleton. The first one stays: animations and
// meshes already loaded were checked against its bone count.
int ModelCal::LoadSkeleton(const std::string& name)
{
    if (core_->getCoreSkeleton())
        return -1;
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadEntry(name, bytes))
        return -1;
    if (!CalFileCheck::Skeleton(bytes.data(), bytes.size(), why)) {
        Refused(name, why);
        return -1;
    }
    CalMemorySource source(bytes.data(), bytes.size());
    CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(source);
    if (!skeleton)
        return -1;
    core_->setCoreSkeleton(skeleton.get());
    return 0;
}

// Returns the new animation's id, or -1 when there is no skeleton yet or the entry is unreadable,
// refused or not accepted by the library.
int ModelCal::LoadAnimation(const std::string& name)
{
    CalCoreSkeleton* skeleton = core_->getCoreSkeleton();
    std::vector<unsigned char> bytes;
    std::string why;
    // The tracks name bones, which only a skeleton can vouch for.
    if (!skeleton || !ReadEntry(name, bytes))
        return -1;
    if (!CalFileCheck::Animation(bytes.data(), bytes.size(), int(skeleton->getVectorCoreBone().size()), why)) {
        Refused(name, why);
        return -1;
    }
    CalMemorySource source(bytes.data(), bytes.size());
    CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(source, skeleton);
    if (!animation)
        return -1;
    animation->setName(name);
    const int id = core_->addCoreAnimation(animation.get());
    if (id < 0) {
        // Not kept: the library would leave its tracks behind.
        FreeTracks(animation.get());
        return -1;
    }
    // Registered only after a valid id is known; EnsureAnimation and GetAnimationDuration find the
    // animation by this name.
    core_->addAnimationName(name, id);
    return id;
}

int ModelCal::LoadMesh(const std::string& name)
{
    CalCoreSkeleton* skeleton = core_->getCoreSkeleton();
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadEntry(name, bytes))
        return -1;
    // Without a skeleton the count is 0, not the -1 that turns the bone check off, so a mesh with
    // any influence is refused and one with none can pass.
    const int bones = skeleton ? int(skeleton->getVectorCoreBone().size()) : 0;
    if (!CalFileCheck::Mesh(bytes.data(), bytes.size(), bones, CalFileCheck::kFirstVersion, CalFileCheck::kLastVersion,
                            why)) {
        Refused(name, why);
        return -1;
    }
    CalMemorySource source(bytes.data(), bytes.size());
    CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(source);
    if (!mesh)
        return -1;
    mesh->setName(name);
    const int id = core_->addCoreMesh(mesh.get());
    if (id >= 0)
        core_->addMeshName(name, id);
    return id;
}

// Ids matter beyond the return value: Load uses them as thread numbers for the materials present
// when it finishes the configuration.
int ModelCal::LoadMaterial(const std::string& name)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadEntry(name, bytes))
        return -1;
    if (!CalFileCheck::Material(bytes.data(), bytes.size(), why)) {
        Refused(name, why);
        return -1;
    }
    CalMemorySource source(bytes.data(), bytes.size());
    CalCoreMaterialPtr material = CalLoader::loadCoreMaterial(source);
    if (!material)
        return -1;
    material->setName(name);
    const int id = core_->addCoreMaterial(material.get());
    if (id >= 0)
        core_->addMaterialName(name, id);
    return id;
}

// Reads nothing when the name is already registered. A failure is not remembered, so asking again
// for a bad name reads and checks its entry again.
bool ModelCal::EnsureAnimation(const std::string& name)
{
    return core_->getCoreAnimationId(name) >= 0 || LoadAnimation(name) != -1;
}

// Does not load anything. A result of 0 can mean an unknown name or an animation whose duration is
// 0, which the file check allows; call EnsureAnimation first to tell them apart.
float ModelCal::GetAnimationDuration(const std::string& name)
{
    const int id = core_->getCoreAnimationId(name);
    CalCoreAnimation* animation = id >= 0 ? core_->getCoreAnimation(id) : nullptr;
    return animation ? animation->getDuration() : 0.0f;
}
