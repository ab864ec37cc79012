/*
 * Reads pets and the world's tables into plain plans of meshes, face keys, scale and effects, and
 * answers the lookups on postures, names and turns that go with them. PlanAvatar starts from a
 * live avatar found by pet id, PlanPetInfo from a stored record; both take the model's body parts,
 * let PlanMeshes add the face, then append the meshes of the equipped items. Frame numbers become
 * seconds through Fps(). The plans hold copies of names and colours, so they do not point into the
 * tables, while world_ and host_ are references that must outlive this object.
 */
#include "app/builder/GfxObjHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "behavior/CHtmlTemplate.h"
#include "behavior/board/DashBoardBase.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/DataMgrServer.h"
#include "gfx/draw/DrawObj.h"
#include "petrec/PetInfo.h"
#include "world/Avatar.h"
#include "world/MBehControl.h"
#include "petrec/PetRules.h"
#include "world/WorldMgr.h"

namespace {

// A mesh of the emotion or item-mesh tables: the tables give only its name and colour, and that
// colour always paints it.
GfxObjHelper::MeshPick PickOf(const ModelMeshInfo& mesh, int kind)
{
    GfxObjHelper::MeshPick pick;
    pick.name = mesh.name;
    pick.colour = mesh.colour;
    pick.colourValid = true;
    pick.kind = kind;
    return pick;
}

void WriteInt(ArchiveCRC32& crc, int32_t value)
{
    // Low byte first whatever the machine's byte order, so the same value always feeds the
    // checksum the same bytes.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    crc.Write(bytes, 4);
}

void WriteText(ArchiveCRC32& crc, const std::string& text)
{
    // The length goes in before the characters, so that "ab" then "c" and "a" then "bc" do not
    // feed the checksum the same bytes.
    WriteInt(crc, static_cast<int32_t>(text.size()));
    if (!text.empty())
        crc.Write(text.data(), static_cast<int>(text.size()));
}

std::string AccountOf(const std::string& jid)
{
    // Without an '@' find gives npos, and substr then returns the whole text.
    return jid.substr(0, jid.find('@'));
}

}  // namespace

// Row is the posture left, column the posture reached; the diagonal holds the postures themselves.
// Each id from 0 to 8 stands here once, which is what lets GetTransitionStart and GetTransitionEnd
// search backwards: 5 is found at row 1, column 0, so it goes from sit to stand.
const int GfxObjHelper::kTransitions[3][3] = {{0, 3, 4}, {5, 1, 6}, {8, 7, 2}};

GfxObjHelper::GfxObjHelper(WorldMgr& world, MBehControl& host, SceneHost* gfx, const ScriptValInt* values)
    : world_(world), host_(host), gfx_(gfx), values_(values), bubble_(std::make_unique<HtmlTemplate::CHtmlTemplate>())
{
}

// Defined here, where CHtmlTemplate is a complete type, because the unique_ptr bubble_ needs that
// to delete it.
GfxObjHelper::~GfxObjHelper()
{
    // Gives back the one reference held for each kept model.
    for (auto& kept : keptModels_)
        kept.second->Release();
}

int GfxObjHelper::PetIdOf(int actor)
{
    DashBoardBase* board = host_.PetBoard();
    return board ? board->GetActorId(actor) : 0;
}

int GfxObjHelper::PetTypeOf(int actor)
{
    // Without a board PetIdOf gives 0, and the host is then asked for the type of pet 0.
    return host_.GetPetTypeOf(PetIdOf(actor));
}

int GfxObjHelper::GetTransitionStart(int postureId)
{
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
            if (kTransitions[from][to] == postureId)
                return from;
    // An id outside the table counts as its own start, and likewise as its own end in
    // GetTransitionEnd.
    return postureId;
}

int GfxObjHelper::GetTransitionEnd(int postureId)
{
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
            if (kTransitions[from][to] == postureId)
                return to;
    return postureId;
}

int GfxObjHelper::GetActionPosture(int, const std::string& action)
{
    return world_.FindAction(action);
}

void GfxObjHelper::GetPostureActionName(std::string& out, int, int fromPosture, int toPosture)
{
    out.clear();
    int posture = fromPosture;
    // Equal postures skip the range check and go to the action table as they are; only a change of
    // posture needs indexes from 0 to 2. Outside that range the name stays empty.
    if (fromPosture != toPosture) {
        if (fromPosture < 0 || fromPosture > 2 || toPosture < 0 || toPosture > 2)
            return;
        posture = kTransitions[fromPosture][toPosture];
    }
    out = world_.GetPostureAction(posture);
}

void GfxObjHelper::GetEmotionName(std::string& out, int emotionId)
{
    out = world_.GetModelName(emotionId);
}

// With prefix "p", pet 12 of type 3, rotation 90, posture 1, action "walk" and rotate 45 the name
// is "p-123901walk-rotate=45.drw". Of the parameters only "rotate" takes part.
void GfxObjHelper::GetClipFileName(std::string& out, const ActorCtx& start, int actor, const std::string& action,
                                   const std::map<std::string, std::string>& params, const std::string& prefix)
{
    out.clear();
    if (!prefix.empty())
        out += prefix + "-";
    out += std::to_string(static_cast<uint32_t>(PetIdOf(actor)));
    out += std::to_string(PetTypeOf(actor));
    out += std::to_string(start.rotation);
    out += std::to_string(start.posture);
    out += action;
    for (const auto& param : params)
        if (param.first == "rotate")
            out += "-" + param.first + "=" + param.second;
    out += ".drw";
}

// The key rests on the pet's type, not its id, so two pets of one type share it for the same name
// and parameters. The map hands the parameters over sorted by key, so the order they were added in
// does not matter.
int GfxObjHelper::GetClipCacheKey(int actor, const std::string& name, const std::map<std::string, std::string>& params)
{
    ArchiveCRC32 crc;
    WriteInt(crc, PetTypeOf(actor));
    WriteText(crc, name);
    for (const auto& param : params) {
        WriteText(crc, param.first);
        WriteText(crc, param.second);
    }
    return static_cast<int>(crc.GetCRC());
}

int GfxObjHelper::TurnFor(float target)
{
    const int whole = static_cast<int>(target);
    const int size = std::abs(whole);
    // Past half a turn the other way round is shorter: 270 becomes -90 and -270 becomes 90.
    // Exactly 180 keeps its sign and size, as 180 is not less than 180.
    if (std::abs(360 - size) < size)
        return target > 0.0f ? size - 360 : 360 - size;
    return whole;
}

int GfxObjHelper::EndRotation(const std::map<std::string, std::string>& params)
{
    auto rotate = params.find("rotate");
    if (rotate == params.end())
        return 0;
    // The fraction is dropped and text that is no number counts as 0. Values above 359 give 0
    // rather than wrapping, so 450 ends at 0; negative ones pass through.
    const int rotation = static_cast<int>(static_cast<float>(std::atof(rotate->second.c_str())));
    return rotation > 359 ? 0 : rotation;
}

std::string GfxObjHelper::ActionVariant(const std::string& action, int petType)
{
    return world_.GetActionVariant(action, petType);
}

float GfxObjHelper::SayTime(const std::string& text)
{
    // One unit of time for every ten bytes, with a floor of 3: 29 bytes give 3, 45 bytes give 4.
    // It counts bytes, so a multi-byte character weighs more than one.
    const size_t tenths = text.size() / 10;
    return tenths > 2 ? static_cast<float>(tenths) : 3.0f;
}

void GfxObjHelper::PlanMeshes(int petType, int ageGroup, const std::string& effect, AvatarPlan& plan)
{
    const float fps = Fps();
    // A mesh set of the effect's own name wins and is worn throughout; the emotion clip, with its
    // timed keys, is looked up only when that set is missing or empty.
    if (std::vector<ModelMeshInfo>* face = world_.FindModelMeshes(petType, effect); face && !face->empty()) {
        for (const ModelMeshInfo& mesh : *face)
            plan.meshes.push_back(PickOf(mesh, 2));
    } else if (EmotionClip* clip = world_.FindEmotionClip(petType, effect)) {
        // Set before the frames are read, so hasFace can be true with faceKeys empty when no frame
        // has meshes.
        plan.hasFace = true;
        plan.faceLoop = clip->loop;
        for (const ClipFrame& frame : clip->frames) {
            std::vector<ModelMeshInfo>* meshes = world_.FindModelMeshes(petType, frame.name);
            if (!meshes || meshes->empty())
                continue;
            FaceKey key;
            // At 8 frames a second, frame value 12 gives a key at 1.5 seconds.
            key.time = static_cast<float>(frame.value) / fps;
            for (const ModelMeshInfo& mesh : *meshes)
                key.meshes.push_back(PickOf(mesh, 2));
            plan.faceKeys.push_back(key);
        }
    }
    (void)ageGroup;
}

bool GfxObjHelper::PlanAvatar(int petId, int rotation, const std::string& effect, AvatarPlan& plan, int& petType)
{
    // An unknown pet is the only failure here. Without a model row the plan has no body, face or
    // model file but still gets items and scale, and the result is true, so a caller should check
    // modelFile.
    Avatar* avatar = host_.FindAvatar(petId);
    if (!avatar)
        return false;
    avatar->Refresh();
    petType = avatar->GetPetType();
    const int ageGroup = avatar->GetAgeGroup();
    if (ModelBasicInfo* model = world_.GetModelBasicInfo(petType, ageGroup)) {
        for (const std::string& part : model->meshes) {
            MeshPick pick;
            pick.name = part;
            int colour = 0;
            // The flag keeps a part with no colour apart from one whose colour is really 0.
            pick.colourValid = avatar->GetColor(world_.FindMeshId(ageGroup, petType, part), colour);
            pick.colour = static_cast<uint32_t>(colour);
            plan.meshes.push_back(pick);
        }
        PlanMeshes(petType, ageGroup, effect, plan);
        plan.modelFile = model->modelEntry;
    }
    if (const PetInfo* record = avatar->GetPetInfo()) {
        for (int32_t itemId : record->equippedItems) {
            ItemInfo item;
            // Item id 0 and ids without an item row are passed over silently; a known item without
            // a mesh for this pet type is logged, and the rest are still added.
            if (itemId == 0 || !world_.GetItemInfo(itemId, item))
                continue;
            std::vector<ModelMeshInfo>* meshes = world_.FindItemMesh(petType, itemId);
            if (meshes) {
                for (const ModelMeshInfo& mesh : *meshes)
                    plan.meshes.push_back(PickOf(mesh, 1));
            } else {
                Log(LogLevel::kWarning, LogTag::kGfx, ConsoleColor::kBrightYellow,
                    "Error : item mesh missing, id : %i, acc : %s\n", static_cast<int>(itemId),
                    AccountOf(record->jid).c_str());
            }
        }
    }
    // Outside these age groups the plan keeps its defaults: not scaled, and no turn either, as the
    // rotation is set only in this block.
    if (ageGroup >= 0 && ageGroup <= WorldMgr::kNpcAgeGroup && ageGroup < static_cast<int>(world_.modelScales.size())) {
        // NPC types are numbered from kFirstNpcId but their scales start at column 0, so the first
        // NPC reads column 0.
        const int column = petType >= WorldMgr::kFirstNpcId && petType <= WorldMgr::kLastNpcId
                               ? petType - WorldMgr::kFirstNpcId
                               : petType;
        const std::vector<float>& scales = world_.modelScales[ageGroup];
        plan.scaled = true;
        plan.scale =
            column >= 0 && column < static_cast<int>(scales.size()) ? scales[column] : WorldMgr::kDefaultModelScale;
        plan.turnRadians = static_cast<float>(rotation) * 3.1415927f / 180.0f;
    }
    return true;
}

bool GfxObjHelper::PlanPetInfo(const PetInfo& record, const std::string& effect, AvatarPlan& plan)
{
    const int petType = record.petType;
    const int ageGroup = world_.AgeGroupOf(record.experience, petType);
    ModelBasicInfo* model = world_.GetModelBasicInfo(petType, ageGroup);
    // Unlike PlanAvatar, a missing model row ends the plan here, before anything is written to it.
    if (!model)
        return false;
    for (const std::string& part : model->meshes) {
        MeshPick pick;
        pick.name = part;
        const int slot = world_.FindMeshId(ageGroup, petType, part);
        // Only slots 0 to 7 are read from the record's colours; the check also keeps a negative
        // slot from being used as an index.
        pick.colourValid = slot >= 0 && slot <= 7;
        pick.colour = pick.colourValid ? static_cast<uint32_t>(record.colours[slot]) : 0;
        plan.meshes.push_back(pick);
    }
    PlanMeshes(petType, ageGroup, effect, plan);
    plan.modelFile = model->modelEntry;
    for (int32_t itemId : record.equippedItems) {
        ItemInfo item;
        if (itemId == 0 || !world_.GetItemInfo(itemId, item))
            continue;
        if (std::vector<ModelMeshInfo>* meshes = world_.FindItemMesh(petType, itemId)) {
            for (const ModelMeshInfo& mesh : *meshes)
                plan.meshes.push_back(PickOf(mesh, 1));
        } else {
            Log(LogLevel::kError, LogTag::kGfx, ConsoleColor::kBrightRed,
                "Error : item mesh missing, id : %i, acc : %s>\n", static_cast<int>(itemId),
                AccountOf(record.jid).c_str());
        }
    }
    // The scale is marked as set even when the table has no entry, with the default standing in.
    // The turn is left alone, as a record has no rotation.
    plan.scaled = true;
    plan.scale = WorldMgr::kDefaultModelScale;
    if (ageGroup >= 0 && ageGroup < static_cast<int>(world_.modelScales.size()) && petType >= 0 &&
        petType < static_cast<int>(world_.modelScales[ageGroup].size()))
        plan.scale = world_.modelScales[ageGroup][petType];
    return true;
}

std::vector<GfxObjHelper::EffectPlan> GfxObjHelper::PlanEffects(int petType, const std::string& effect)
{
    std::vector<EffectPlan> effects;
    auto add = [&](float time, float length) {
        // The row is looked up by the effect's name on each call, not the frame's, so an effect
        // without a row or text yields an empty list even if its clip has frames.
        MeshSetRow* row = world_.FindModelRow(petType, effect);
        if (!row || row->text.empty())
            return;
        effects.push_back(EffectPlan{time, length, row->text, row->valueA, row->valueB});
    };
    add(0.0f, 0.0f);
    if (EmotionClip* clip = world_.FindEmotionClip(petType, effect)) {
        const int fps = static_cast<int>(Fps());
        int c = 0;
        for (const ClipFrame& frame : clip->frames) {
            // Whole-number division, so 12 at 8 frames a second counts as 1; a rate below 1
            // becomes 0 and is kept out of the division.
            const int d = fps > 0 ? frame.value / fps : 0;
            add(static_cast<float>(c), static_cast<float>(d));
            c = d;
        }
    }
    return effects;
}

std::vector<GfxObjHelper::FaceKey> GfxObjHelper::PlanFaceAnimation(int petType, const std::string& text)
{
    std::vector<FaceKey> keys;
    const std::vector<std::string> halves = SplitAtChar(text, '[');
    // Anything but one '[' with a closing ']' at the very end gives no keys.
    if (halves.size() != 2 || halves[1].empty() || halves[1].back() != ']')
        return keys;
    const std::string items = halves[1].substr(0, halves[1].size() - 1);
    size_t start = 0;
    while (start < items.size()) {
        size_t end = items.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = items.size();
        const std::string item = items.substr(start, end - start);
        start = end + 1;
        const std::vector<std::string> pair = SplitAtChar(item, ':');
        // Two blanks in a row make an empty item, skipped here like one that is not a name and a
        // frame.
        if (item.empty() || pair.size() != 2)
            continue;
        // Text that is no number reads as 0 and is dropped with frames 0 and below. In
        // "emo[smile:12]" the key falls at 1.5 seconds at 8 frames a second.
        const int frame = std::atoi(pair[1].c_str());
        if (frame <= 0)
            continue;
        std::vector<ModelMeshInfo>* meshes = world_.FindModelMeshes(petType, pair[0]);
        if (!meshes || meshes->empty())
            continue;
        FaceKey key;
        key.time = static_cast<float>(frame) / Fps();
        for (const ModelMeshInfo& mesh : *meshes)
            key.meshes.push_back(PickOf(mesh, 2));
        keys.push_back(key);
    }
    return keys;
}
