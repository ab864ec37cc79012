// The program's answers to the game windows' hosts read the world through its face, and the ones
// over the framework's pet previews answer nothing while there is no framework.
#include <windows.h>

#include <string>

#include "app/FightHostProgram.h"
#include "app/FrameworkServer.h"
#include "app/NewPetHostProgram.h"
#include "app/PaperDollHostProgram.h"
#include "app/PetInfoHostProgram.h"
#include "app/tests/ShellFakes.h"
#include "petrec/PetInfo.h"
#include "testing/gtest.h"

namespace {

// The constructor body runs once the members are built, so the fake world is already installed
// when the rows are put in. The host objects take no arguments and find it through the world's
// face.
class GameHostProgramsTest : public ::testing::Test {
protected:
    GameHostProgramsTest()
    {
        ItemInfo fish;
        fish.id = 101001;
        fish.name = "小鱼干";
        fish.icon = "item\\fish.png";
        // Comes back as the item's effect, and the value at index 5 on the next line as its
        // required level. The other entries are left at their defaults.
        fish.texts21to25[1] = "饱食加十五点";
        fish.values11to16[5] = 3;
        world.items[fish.id] = fish;
        SpellInfo claw;
        claw.skill_id = 991001;
        claw.name = "猫爪";
        claw.description = "抓一下";
        claw.skill_icon1 = "skill\\claw1.png";
        claw.skill_icon2 = "skill\\claw2.png";
        claw.skill_icon3 = "skill\\claw3.png";
        world.spells[claw.skill_id] = claw;
    }

    // Must be declared before the world, which is given this log when it is built.
    ShellLog log;
    Installed<FakeWorld> world{log};
};

TEST_F(GameHostProgramsTest, ThePetInformationTablesAreTheWorldsItemAndSkillRows)
{
    PetInfoHostProgram tables;
    PetItemTexts item;
    // Stops the test when the row is missing, since the checks below would only compare empty
    // texts.
    ASSERT_TRUE(tables.FindItem(101001, item));
    EXPECT_EQ(item.name, "小鱼干");
    EXPECT_EQ(item.effect, "饱食加十五点");
    EXPECT_EQ(item.icon, "item\\fish.png");
    EXPECT_EQ(item.requiredLevel, 3);
    PetItemTexts untouched;
    untouched.name = "kept";
    EXPECT_FALSE(tables.FindItem(101002, untouched));

    // The skill's icon follows the experience: up to 50, up to 99, from 100.
    const struct {
        int experience;
        const char* icon;
    } cases[] = {{0, "skill\\claw1.png"},
                 {50, "skill\\claw1.png"},
                 {51, "skill\\claw2.png"},
                 {99, "skill\\claw2.png"},
                 {100, "skill\\claw3.png"}};
    for (const auto& c : cases) {
        std::string name, icon;
        // The strings are new in each pass, so an icon left by the previous experience cannot pass
        // for the right one.
        ASSERT_TRUE(tables.FindSkill(991001, c.experience, name, icon)) << c.experience;
        EXPECT_EQ(name, "猫爪");
        EXPECT_EQ(icon, c.icon) << c.experience;
    }
    std::string name, icon;
    // An unknown skill is reported by the return value, which callers must check before using the
    // texts.
    EXPECT_FALSE(tables.FindSkill(991002, 0, name, icon));
}

TEST_F(GameHostProgramsTest, TheFightWindowsSkillTextsAreTheWorldsSkillRow)
{
    FightHostProgram fights;
    FightSkillTexts texts;
    // Unlike the pet information's lookup this one also gives the description. Experience 100 is
    // the lowest that selects the third icon.
    ASSERT_TRUE(fights.FindSkill(991001, 100, texts));
    EXPECT_EQ(texts.name, "猫爪");
    EXPECT_EQ(texts.description, "抓一下");
    EXPECT_EQ(texts.picture, "skill\\claw3.png");
    EXPECT_FALSE(fights.FindSkill(991002, 100, texts));
}

TEST_F(GameHostProgramsTest, WithoutTheFrameworksPreviewsNoPetTextOrPreviewIsGiven)
{
    // A precondition of the whole test: a framework left alive by another test in the same program
    // could give the hosts previews to answer from.
    ASSERT_EQ(FrameworkServer::Instance(), nullptr);
    NewPetHostProgram pets;
    NewPetRow row;
    SpeciesTexts texts;
    // An arbitrary start value that shows a refused choice leaves the caller's colour as it was.
    uint32_t colour = 0x00123456;
    EXPECT_FALSE(pets.FindNewPet(0, row));
    EXPECT_FALSE(pets.FindSpeciesTexts(0, texts));
    EXPECT_EQ(pets.ColourSlotName(0), "");
    EXPECT_FALSE(pets.ChooseColour(nullptr, colour)) << "no dialog without the previews";
    EXPECT_EQ(colour, 0x00123456u);

    PaperDollHostProgram dolls;
    SpeciesPreview species;
    EXPECT_FALSE(dolls.FindSpecies(0, species));
    // Without a framework there is no preview object, so callers have to expect a null pointer.
    EXPECT_EQ(dolls.CreatePreview(PetInfo(), "stand", "cat"), nullptr);
}

}  // namespace
