// The sample data's clothes: every piece of clothing of the item table, sold in the loopback
// world's shops or only held by its accounts, has its meshes for every kind of pet, and a pet that
// wears it shows it where its slot says, in the colour of its icon, from the front and from both
// sides. The worn pets' pictures are saved under the build folder, to look at.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/picture/DecodedPicture.h"
#include "foundation/data/ZipFileSystem.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "gfx/draw/Transform.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/settings/SceneSettings.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "outside/felbix3d/SoftRenderer.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/gameserver/GameWorld.h"
#include "testing/gtest.h"
#include "world/WorldMgr.h"

using gameserver::GameWorld;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of a comma-separated table whose first cell is a number, by that number; the cells
// are cut at every comma (the tables' quoted cells come after the ones read here).
std::map<int, std::vector<std::string>> ReadTable(const std::string& text)
{
    std::map<int, std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ','))
            cells.push_back(cell);
        if (!cells.empty() && !cells[0].empty() && std::isdigit(static_cast<unsigned char>(cells[0][0])))
            rows[std::atoi(cells[0].c_str())] = cells;
    }
    return rows;
}

// The item-mesh table: for each pet model, the meshes of each item. Its lines end in CR LF, where
// the program splits them: a line that ends otherwise runs into the next one.
std::map<int, std::map<int, std::vector<std::string>>> ReadItemMeshes(const std::string& text)
{
    std::map<int, std::map<int, std::vector<std::string>>> models;
    int model = -1;
    for (size_t at = 0, end = 0; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        std::istringstream in(line);
        std::vector<std::string> pieces;
        std::string piece;
        while (in >> piece)
            pieces.push_back(piece);
        if (pieces.size() == 2 && pieces[0] == "model") {
            model = std::atoi(pieces[1].c_str());
        } else if (model >= 0 && pieces.size() >= 5 && std::isdigit(static_cast<unsigned char>(pieces[0][0]))) {
            for (size_t i = 1; i < pieces.size(); i += 4)
                models[model][std::atoi(pieces[0].c_str())].push_back(pieces[i]);
        }
    }
    return models;
}

constexpr int kClothes = 5;     // the item table's type column
constexpr int kSlotColumn = 7;  // the item table's column of the slot a piece is worn in

// The item table's pieces of clothing.
std::set<int> ClothesOf(const std::map<int, std::vector<std::string>>& items)
{
    std::set<int> clothes;
    for (const auto& [item, row] : items)
        if (row.size() > kSlotColumn && std::atoi(row[5].c_str()) == kClothes)
            clothes.insert(item);
    return clothes;
}

// The clothes the world's six shops sell, as their lists reach the client; every item they sell is
// a row of the item table.
void ReadClothesSold(const std::map<int, std::vector<std::string>>& items, std::set<int>& clothes)
{
    GameWorld world("felbix");
    for (int shop = 1; shop <= 6; ++shop) {
        const std::vector<GameWorld::Reply> replies = world.Map(kReqGetShopItems, std::to_string(shop) + ";0;0");
        ASSERT_FALSE(replies.empty());
        const std::vector<std::string> f = SplitReplyKeepEmpty(replies.back().body, ';');
        ASSERT_GE(f.size(), 2u);
        ASSERT_EQ(f[0], "0");
        const size_t count = std::atoi(f[1].c_str());
        ASSERT_EQ(f.size(), 2 + 8 * count) << "shop " << shop;
        for (size_t i = 0; i < count; ++i) {
            const int item = std::atoi(f[2 + 8 * i].c_str());
            auto row = items.find(item);
            ASSERT_NE(row, items.end()) << "shop " << shop << " sells item " << item << ", which the table lacks";
            ASSERT_GT(row->second.size(), 5u);
            if (std::atoi(row->second[5].c_str()) == kClothes)
                clothes.insert(item);
        }
    }
}

// Whether a pixel (red, green, blue) shows the colour (0x00BBGGRR) lit more or less brightly: the
// colour scaled to the pixel's brightness lies within a few steps of it in every channel. Black
// shows only as black.
bool Shows(const double pixel[3], uint32_t colour)
{
    const double want[3] = {double(colour & 0xFF), double(colour >> 8 & 0xFF), double(colour >> 16 & 0xFF)};
    const double length = want[0] * want[0] + want[1] * want[1] + want[2] * want[2];
    const double k = length > 0 ? (pixel[0] * want[0] + pixel[1] * want[1] + pixel[2] * want[2]) / length : 1.0;
    if (k < 0.4 || k > 1.6)
        return false;
    const double tolerance = 14.0 + 0.1 * k * std::max({want[0], want[1], want[2]});
    for (int c = 0; c < 3; ++c)
        if (std::fabs(pixel[c] - k * want[c]) > tolerance)
            return false;
    return true;
}

// A colour (0x00BBGGRR) as its red, green and blue.
std::string Rgb(uint32_t colour)
{
    return std::to_string(colour & 0xFF) + " " + std::to_string(colour >> 8 & 0xFF) + " " +
           std::to_string(colour >> 16 & 0xFF);
}

// A drawn frame: blue, green, red, alpha, bottom row first; alpha 0 where nothing was drawn.
using Frame = std::vector<uint8_t>;

bool Shows(const Frame& frame, size_t at, uint32_t colour)
{
    if (frame[at + 3] == 0)
        return false;
    const double pixel[3] = {double(frame[at + 2]), double(frame[at + 1]), double(frame[at])};
    return Shows(pixel, colour);
}

// The colour an icon is mostly drawn in (0x00BBGGRR): of its most frequent pixel values, the one
// that the most of its opaque pixels show, shading and all; false when the icon does not decode.
bool IconColour(const std::string& path, uint32_t& colour)
{
    DecodedPicture icon;
    if (!DecodedPicture::Decode(ReadFile(path), icon))
        return false;
    std::map<uint32_t, size_t> counts;
    std::vector<std::array<double, 3>> opaque;
    for (uint32_t p : icon.pixels) {
        if (p >> 24 != 0xFF)
            continue;
        const uint32_t rgb = (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
        ++counts[rgb];
        opaque.push_back({double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)});
    }
    std::vector<std::pair<size_t, uint32_t>> frequent;
    for (const auto& [rgb, count] : counts)
        frequent.emplace_back(count, rgb);
    std::sort(frequent.rbegin(), frequent.rend());
    frequent.resize(std::min<size_t>(frequent.size(), 8));
    size_t best = 0;
    for (const auto& candidate : frequent) {
        const size_t shown = size_t(std::count_if(opaque.begin(), opaque.end(), [&](const std::array<double, 3>& p) {
            return Shows(p.data(), candidate.second);
        }));
        if (shown > best) {
            best = shown;
            colour = candidate.second;
        }
    }
    return best > 0;
}

// The sample pet as the program draws it: the packed world's tables, the packed character, and
// the sample scene's window, camera and lights.
struct SamplePet {
    DataMgrFixture data;
    WorldMgr world;
    TempFolder models;
    ZipFileSystem index;
    SceneSettings scene;
    std::map<std::string, std::unique_ptr<ModelCal>> characters;
    bool ready = false;

    SamplePet()
    {
        for (const char* archive : {"config.zip", "model.zip", "emofiles.zip"})
            if (!data.CopySample(FELBIX_SAMPLE_DATA_DIR, archive))
                return;
        data.Start();
        if (!world.Init(data.data.get()))
            return;
        models.WriteFile("model.zip", ReadFile(FELBIX_SAMPLE_DATA_DIR "/model.zip"));
        index.Init(models.Path(), ".zip");
        ReadSceneSettings(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/config.txt"), scene);
        ready = scene.width > 0 && scene.height > 0 && !scene.lights.empty();
    }

    ModelCal* Character(const std::string& entry)
    {
        std::unique_ptr<ModelCal>& model = characters[entry];
        if (!model) {
            model = std::make_unique<ModelCal>();
            if (!model->Load(entry, index.FindArchive(entry), &index))
                return nullptr;
        }
        return model.get();
    }

    // The meshes of the pet's model row, each in the colour of its slot in the colour set.
    std::vector<ModelMeshInfo> Body(const ModelBasicInfo& row, int petType, int ageGroup, const uint32_t* colours)
    {
        std::vector<ModelMeshInfo> list;
        for (const std::string& part : row.meshes) {
            ModelMeshInfo info{};
            std::snprintf(info.name, sizeof(info.name), "%s", part.c_str());
            const int slot = world.FindMeshId(ageGroup, petType, part);
            info.useColour = slot >= 0 && slot < RegPetInfo::kColours ? 1 : 0;
            info.colour = info.useColour ? colours[slot] : 0;
            list.push_back(info);
        }
        return list;
    }

    // One frame of the character wearing the meshes, at the start of its idle cycle, scaled and
    // turned about the up axis as the drawable builder places a pet, lit by the scene's lights.
    Frame Draw(ModelCal* character, const std::vector<ModelMeshInfo>& list, float scale, int turn)
    {
        Frame pixels(size_t(scene.width) * size_t(scene.height) * 4, 0);
        RenderTarget target{pixels.data(), 4, uint32_t(scene.width), uint32_t(scene.height), {}, 0, 0};
        std::memcpy(target.view, scene.view, sizeof target.view);
        target.mode = scene.mode == 1 ? 5 : 0;
        target.smooth = scene.smooth ? 1 : 0;
        SoftRenderer renderer;
        renderer.SetTarget(&target);
        renderer.Begin();
        renderer.BeginFrame();
        for (const SceneLight& light : scene.lights) {
            Transform placed;
            placed.SetIdentity();
            std::memcpy(&placed.matrix[12], light.position, sizeof light.position);
            renderer.SetTransform(placed.matrix);
            const RenderLight lit{0, light.power, {light.diffuse[0], light.diffuse[1], light.diffuse[2]}, 1.0f};
            renderer.SetLight(&lit);
        }
        Transform pet;
        pet.scale = {scale, scale, scale};
        pet.angles.z = float(turn) * 3.1415927f / 180.0f;
        pet.flags |= Transform::kEuler | Transform::kOutOfDate;
        renderer.SetTransform(pet.GetMatrix());
        ModelCalInst inst(character, list);
        inst.PlayCycle("idle.caf");
        inst.Render(&renderer, 0.0f, list);
        renderer.EndFrame();
        renderer.End();
        return pixels;
    }

    void Save(const Frame& frame, const std::string& name) const
    {
        std::vector<uint32_t> argb;
        for (int y = scene.height - 1; y >= 0; --y)
            for (int x = 0; x < scene.width; ++x) {
                const uint8_t* p = &frame[(size_t(y) * size_t(scene.width) + size_t(x)) * 4];
                const auto over = [&](int v) { return uint32_t(v + (255 - p[3]) * 235 / 255); };
                argb.push_back(0xFF000000u | over(p[2]) << 16 | over(p[1]) << 8 | over(p[0]));
            }
        std::ofstream(std::string(FELBIX_WORN_CLOTHES_DIR) + "/" + name, std::ios::binary | std::ios::trunc)
            << felbix_test::EncodePng(scene.width, scene.height, argb, false);
    }
};

}  // namespace

// Every piece of clothing of the sample data, sold in a shop or only held by an account, is worn
// in one of the pet's sixteen slots and drawn on every kind of pet: the item-mesh table has its row
// for each pet model, and each mesh it names is one the sample's model maker writes (the pet of a
// user who wears it would otherwise show nothing of it). The shops sell items of the table only.
TEST(SampleClothes, EveryPieceOfClothingIsDrawnOnEveryPet)
{
    const auto items = ReadTable(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/Items.txt"));
    const auto meshes = ReadItemMeshes(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/itemmesh.txt"));
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(meshes.size(), 6u) << "one section for each of the six kinds of pet";

    std::set<int> sold;
    ASSERT_NO_FATAL_FAILURE(ReadClothesSold(items, sold));
    EXPECT_GE(sold.size(), 8u);
    const std::set<int> clothes = ClothesOf(items);
    EXPECT_TRUE(std::includes(clothes.begin(), clothes.end(), sold.begin(), sold.end()));
    for (int item : clothes) {
        const std::string name = std::to_string(item) + " (" + items.at(item)[1] + ")";
        const int slot = std::atoi(items.at(item)[kSlotColumn].c_str());
        EXPECT_TRUE(slot >= 1 && slot <= 16) << "item " << name << " is worn in slot " << slot;
        for (const auto& [model, rows] : meshes) {
            auto row = rows.find(item);
            if (row == rows.end()) {
                ADD_FAILURE() << "item " << name << " has no mesh for pet model " << model;
                continue;
            }
            for (const std::string& mesh : row->second) {
                EXPECT_TRUE(std::ifstream(FELBIX_GENERATED_MODEL_DIR "/" + mesh).good())
                    << "item " << name << " wears " << mesh << ", which the model maker does not write";
            }
        }
    }
}

namespace {

// Where the pieces of a slot show on the pet, as parts of the bare pet's drawn height from the top
// of its ears (0) to the soles of its paws (1), measured at the middle of the piece's pixels: the
// head's slots (head, crown, face, mouth) high, the body's (neck, back, chest, upper and lower body)
// about the middle, shoes and the scene at the foot. Other slots are not placed.
bool SlotHeight(int slot, double& from, double& to)
{
    if (slot >= 1 && slot <= 4) {
        from = -1.0, to = 0.32;
    } else if (slot == 6 || (slot >= 9 && slot <= 12)) {
        from = 0.3, to = 0.75;
    } else if (slot == 13 || slot == 15) {
        from = 0.8, to = 2.0;
    } else {
        return false;
    }
    return true;
}

// The top and bottom rows (bottom row 0) of what a frame shows; false when it shows nothing.
bool DrawnRows(const Frame& frame, int width, int& top, int& bottom)
{
    top = -1, bottom = -1;
    for (size_t at = 0; at < frame.size(); at += 4) {
        if (frame[at + 3] == 0)
            continue;
        const int y = int(at / 4 / size_t(width));
        bottom = bottom < 0 ? y : std::min(bottom, y);
        top = std::max(top, y);
    }
    return top > bottom;
}

}  // namespace

// A pet that wears a piece of the sample data's clothes shows it where it is worn: drawn as the
// program draws it, the grown pet of every kind in each of its colour sets shows a good patch of
// pixels in the colour of the piece's first mesh where the bare pet shows none, from the front and
// turned towards the viewer, and turned away too unless the piece is worn on the face, at the height
// of the pet that the piece's slot gives; and that colour is the one the piece's icon is drawn in.
TEST(SampleClothes, EveryPieceOfClothingShowsWhereItIsWornInTheColourOfItsIcon)
{
    const auto items = ReadTable(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/Items.txt"));
    const std::set<int> clothes = ClothesOf(items);
    SamplePet pet;
    ASSERT_TRUE(pet.ready) << "the packed sample data is not in " << FELBIX_SAMPLE_DATA_DIR;
    constexpr int kGrown = 5;    // the grown pet's age group
    constexpr int kFace = 3;     // the item table's slot of glasses and masks
    constexpr int kAway = 90;    // the turn that shows the pet's back
    const size_t kVisible = 60;  // pixels of the 256 x 256 window
    const struct {
        int turn;
        const char* seen;
    } kViews[] = {{0, "from the front"}, {270, "turned towards the viewer"}, {kAway, "turned away"}};
    std::map<std::tuple<int, int, int>, Frame> bareFrames;  // by pet type, colour set and turn

    for (int item : clothes) {
        const std::string name = std::to_string(item) + " " + items.at(item)[1];
        ItemInfo info;
        ASSERT_TRUE(pet.world.GetItemInfo(item, info)) << name;
        double from = 0, to = 0;
        const bool placed = SlotHeight(info.subKind, from, to);
        for (int type = 0; type < WorldMgr::kSpeciesCount; ++type) {
            SCOPED_TRACE(name + " on pet type " + std::to_string(type));
            const std::vector<ModelMeshInfo>* worn = pet.world.FindItemMesh(type, item);
            if (worn == nullptr || worn->empty()) {
                ADD_FAILURE() << "it has no mesh";
                continue;
            }
            const uint32_t colour = worn->front().colour;
            uint32_t drawn = 0;
            ASSERT_TRUE(IconColour(FELBIX_SAMPLE_SOURCE_DIR "/ui/" + info.icon, drawn)) << info.icon;
            const double icon[3] = {double(drawn & 0xFF), double(drawn >> 8 & 0xFF), double(drawn >> 16 & 0xFF)};
            EXPECT_TRUE(Shows(icon, colour))
                << "its icon " << info.icon << " is mostly drawn in " << Rgb(drawn) << ", which " << worn->front().name
                << " in " << Rgb(colour) << " does not show";

            ModelBasicInfo* row = pet.world.GetModelBasicInfo(type, kGrown);
            ASSERT_NE(row, nullptr);
            ModelCal* character = pet.Character(row->modelEntry);
            ASSERT_NE(character, nullptr) << row->modelEntry;
            const float scale = pet.world.modelScales.at(kGrown).at(size_t(type));
            const RegPetInfo& species = pet.world.regPets.at(type);
            for (int set = 0; set < RegPetInfo::kColourSets; ++set) {
                const std::vector<ModelMeshInfo> bare = pet.Body(*row, type, kGrown, species.colourSets[set]);
                std::vector<ModelMeshInfo> dressed = bare;
                for (ModelMeshInfo mesh : *worn) {
                    mesh.useColour = 1;
                    mesh.kind = 1;
                    dressed.push_back(mesh);
                }
                for (const auto& view : kViews) {
                    if (view.turn == kAway && info.subKind == kFace)
                        continue;
                    Frame& without = bareFrames[{type, set, view.turn}];
                    if (without.empty())
                        without = pet.Draw(character, bare, scale, view.turn);
                    const Frame with = pet.Draw(character, dressed, scale, view.turn);
                    size_t shown = 0;
                    double rows = 0;
                    for (size_t at = 0; at < with.size(); at += 4)
                        if (Shows(with, at, colour) && !Shows(without, at, colour)) {
                            ++shown;
                            rows += double(at / 4 / size_t(pet.scene.width));
                        }
                    EXPECT_GE(shown, kVisible) << "in colour set " << set << " " << view.seen;
                    int top = 0, bottom = 0;
                    ASSERT_TRUE(DrawnRows(without, pet.scene.width, top, bottom));
                    const double height = shown > 0 ? (top - rows / double(shown)) / double(top - bottom) : 0.0;
                    if (placed && shown > 0) {
                        EXPECT_TRUE(height >= from && height <= to)
                            << "slot " << info.subKind << " in colour set " << set << " " << view.seen << " shows at "
                            << height << " of the pet's height, not between " << from << " and " << to;
                    }
                    if (type == 0 && set == 0) {
                        const std::string turn = "-turn" + std::to_string(view.turn) + ".png";
                        pet.Save(without, "bare" + turn);
                        pet.Save(with, "item" + std::to_string(item) + turn);
                    }
                }
            }
        }
    }
}
