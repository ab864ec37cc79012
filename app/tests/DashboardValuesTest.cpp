// The dashboard's values: every name with its type and value, the buddy's values coming and
// going, the character switch, the week day, the skill events and the listing.
#include "app/DashboardValues.h"

#include <string>
#include <vector>

#include "userdata/ProfileCache.h"
#include "foundation/script/ScriptVal.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

using DashboardValues::Inputs;
using DashboardValues::Pet;

// The value's type tag and its value as text ("-" when missing).
struct Stored {
    int tag;
    std::string value;
};

// Returns the tag along with the text, so a test notices a value stored under the wrong type even
// when it prints the same. A name that is not in the record gives tag 0 and "-", which differs
// from a stored empty string.
Stored Read(const ScriptVal& record, const std::string& name)
{
    const Packet::CKeyPair* pair = record.Find(ic_string(name.c_str()));
    if (pair == nullptr)
        return {0, "-"};
    std::string text;
    if (pair->type == Packet::kTagString) {
        pair->GetString(text);
    } else if (pair->type == Packet::kTagULong || pair->type == Packet::kTagUInt) {
        // Unsigned values need their own branch: 4000000000 does not fit in a signed 32-bit
        // integer.
        uint32_t n = 0;
        pair->GetUInt(n);
        text = std::to_string(n);
    } else if (pair->type == Packet::kTagUInt8) {
        // The byte is widened to an integer by to_string, so 18 comes out as "18" and not as a
        // character.
        unsigned char n = 0;
        pair->GetUChar(n);
        text = std::to_string(n);
    } else {
        // Int and long tags both end up here.
        int32_t n = 0;
        pair->GetInt(n);
        text = std::to_string(n);
    }
    return {pair->type, text};
}

// Fills only the pet's record; the level, age group, type name and sex text beside it are left to
// the caller. The attributes count up from the first one, so two swapped attributes would show up
// as wrong numbers.
Pet MakePet(uint8_t type, int32_t experience, const char* name, const char* nick, const char* jid, int firstAttribute)
{
    Pet pet;
    pet.record.petType = type;
    pet.record.experience = experience;
    pet.record.cardTexts[0] = name;
    pet.record.cardTexts[1] = nick;
    pet.record.jid = jid;
    for (int i = 0; i < 12; ++i)
        pet.record.attributes[i] = firstAttribute + i;
    return pet;
}

// Holds a complete set of inputs that each test changes as needed. The inputs point at the profile
// member, which lives as long as they do.
class DashboardValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        in.own = MakePet(7, 1934, "Mimi", "Ann", "ann@pets.example/home", 11);
        in.own.record.level = 18;  // the stored level lags behind the experience
        // The two levels differ on purpose: "level" is written from the record's 18, while this
        // one is the level that goes with the 1934 experience.
        in.own.level = 19;
        in.own.ageGroup = 1;
        in.own.typeName = "Cat";
        in.own.sexText = "Girl";
        in.ownerSexText = "Woman";
        in.client.roleCount = 3;
        profile.birthYear = 1990;
        profile.birthMonth = 1;
        profile.birthDay = 20;
        profile.star = 2;
        profile.starName = "Water";
        profile.work = 4;
        in.profile = &profile;
        in.client.email = "ann@mail.example";
        in.client.gold = 123456;
        in.client.badges = -7;
        in.client.copper = 9;
        in.presence = 2;
        in.pushTime = SysDateTime(2026, 12, 17, 13, 45, 59);  // a Thursday
        in.playerPets = 1;
        // Larger than a signed 32-bit integer can hold, so a signed value anywhere on the way
        // would show.
        in.garbage = 4000000000u;
        in.client.adult = true;
        // One millisecond short of 120 minutes, which must give 119: the minutes are cut off, not
        // rounded.
        in.client.playTimeMs = 7199999;
    }

    ProfileCache profile;
    Inputs in;
    ScriptVal record;
};

// Checks tag and text for each name. The inputs called badges and copper appear as "silver" and
// "coin", and the negative badge count keeps its sign.
TEST_F(DashboardValuesTest, WritesEveryValueWithItsType)
{
    DashboardValues::Write(record, in);
    const int kInt = Packet::kTagInt, kText = Packet::kTagString, kByte = Packet::kTagUInt8, kLong = Packet::kTagLong,
              kULong = Packet::kTagULong;
    // This table is also the complete list of names: its length is compared with the record's size
    // below, so a newly written value needs a row here.
    const struct {
        const char* name;
        int tag;
        const char* value;
    } cases[] = {
        {"petname", kText, "Mimi"},
        {"level", kByte, "18"},
        {"exp", kInt, "1934"},
        {"petage", kInt, "1"},
        {"pettype", kText, "Cat"},
        {"petsex", kText, "Girl"},
        {"character", kInt, "51"},
        {"mastername", kText, "Ann"},
        {"account", kText, "ann"},
        {"mastersex", kText, "Woman"},
        {"petnum", kInt, "3"},
        {"masterbirthyear", kInt, "1990"},
        {"masterbirthmonth", kInt, "1"},
        {"masterbirthday", kInt, "20"},
        {"mastercountry", kInt, "0"},
        {"masterprovince", kInt, "0"},
        {"mastercity", kInt, "0"},
        {"star", kInt, "2"},
        {"starname", kText, "Water"},
        {"masterwork", kInt, "4"},
        {"masteremail", kText, "ann@mail.example"},
        {"gold", kLong, "123456"},
        {"silver", kLong, "-7"},
        {"coin", kLong, "9"},
        {"hungrylevel", kInt, "11"},
        {"cleanlevel", kInt, "12"},
        {"healthlevel", kInt, "13"},
        {"powerlevel", kInt, "14"},
        {"armorlevel", kInt, "15"},
        {"spiritlevel", kInt, "16"},
        {"strengthlevel", kInt, "17"},
        {"agilitylevel", kInt, "18"},
        {"wisdomlevel", kInt, "19"},
        {"fitnesslevel", kInt, "20"},
        {"charmlevel", kInt, "21"},
        {"presence", kInt, "2"},
        {"second", kInt, "59"},
        {"minute", kInt, "45"},
        {"hour", kInt, "13"},
        {"day", kInt, "17"},
        {"month", kInt, "12"},
        {"year", kInt, "2026"},
        {"week", kInt, "4"},
        {"leftword", kInt, "0"},
        {"buddy", kInt, "1"},
        {"garbage", kULong, "4000000000"},
        {"adult", kInt, "1"},
        {"gametime", kInt, "119"},
    };
    for (const auto& c : cases) {
        const Stored stored = Read(record, c.name);
        EXPECT_EQ(c.tag, stored.tag) << c.name;
        EXPECT_EQ(c.value, stored.value) << c.name;
    }
    // Nothing else: the twelfth attribute is not shown and no buddy value is written.
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), record.size());
    // The "-" shows that the name is absent, not that its text is empty.
    EXPECT_EQ("-", Read(record, "buddy_petname").value);
}

// Below level 20, type 7 gives 51 and type 8 gives 50; from 20 on the type itself is returned,
// even one as large as 200.
TEST_F(DashboardValuesTest, CharacterIsTheTypeFromLevelTwenty)
{
    const struct {
        int type, level, character;
    } cases[] = {{7, 19, 51}, {8, 19, 50}, {7, 20, 7}, {8, 0, 50}, {200, 25, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(c.character, DashboardValues::Character(c.type, c.level)) << c.type << " at " << c.level;
}

// Monday the 14th gives 1 and Sunday the 20th gives 7.
TEST_F(DashboardValuesTest, WeekCountsFromMonday)
{
    for (int day = 14; day <= 20; ++day)  // Monday 14 December 2026 to Sunday 20
        EXPECT_EQ(day - 13, DashboardValues::WeekDay(SysDateTime(2026, 12, day, 8))) << day;
    // An unset date gives 0, outside the range 1 to 7 of real days.
    EXPECT_EQ(0, DashboardValues::WeekDay(SysDateTime()));
    // The last second of Sunday still belongs to Sunday.
    in.pushTime = SysDateTime(2026, 12, 20, 23, 59, 59);
    DashboardValues::Write(record, in);
    EXPECT_EQ("7", Read(record, "week").value);
}

TEST_F(DashboardValuesTest, OwnerFactsFromTheRecord)
{
    EXPECT_EQ("ann", DashboardValues::Account("ann@pets.example"));
    EXPECT_EQ("ann", DashboardValues::Account("ann"));
    // The name ends at the first "@"; cutting at the last one would give "@x" instead of an empty
    // name.
    EXPECT_EQ("", DashboardValues::Account("@x@y"));
    EXPECT_EQ(1, DashboardValues::SexNumber('1'));
    EXPECT_EQ(0, DashboardValues::SexNumber('0'));
    EXPECT_EQ(0, DashboardValues::SexNumber('M'));
    // Without a profile cache the owner's facts are 0 and empty, not a crash.
    in.profile = nullptr;
    DashboardValues::Write(record, in);
    EXPECT_EQ("0", Read(record, "masterbirthyear").value);
    EXPECT_EQ("", Read(record, "starname").value);
}

// Goes through the buddy's arrival, its departure by player count, and its departure by a missing
// avatar, all on one record, so that values left from an earlier write would be found.
TEST_F(DashboardValuesTest, BuddyValuesComeWithTwoPlayerPetsAndGoWithTheBuddy)
{
    Pet buddy = MakePet(8, 2500, "Rex", "Bob", "bob@pets.example", 31);
    // "buddy_level" is expected to be this 25, an int, unlike the own pet's "level", which is a
    // byte taken from the record.
    buddy.level = 25;
    buddy.ageGroup = 2;
    buddy.typeName = "Dog";
    buddy.sexText = "Boy";
    // The inputs hold a pointer to this local pet, so it has to stay alive for each write that
    // uses it.
    in.buddy = &buddy;
    in.playerPets = 2;
    // A value the writer knows nothing about, to prove that removing the buddy touches only the
    // buddy's names.
    record.SetInt("keepme", 5);
    DashboardValues::Write(record, in);

    const int kInt = Packet::kTagInt, kText = Packet::kTagString;
    const struct {
        const char* name;
        int tag;
        const char* value;
    } cases[] = {
        {"buddy_petname", kText, "Rex"},     {"buddy_mastername", kText, "Bob"}, {"buddy_account", kText, "bob"},
        {"buddy_level", kInt, "25"},         {"buddy_exp", kInt, "2500"},        {"buddy_petage", kInt, "2"},
        {"buddy_pettype", kText, "Dog"},     {"buddy_petsex", kText, "Boy"},     {"buddy_character", kInt, "8"},
        {"buddy_hungrylevel", kInt, "31"},   {"buddy_cleanlevel", kInt, "32"},   {"buddy_healthlevel", kInt, "33"},
        {"buddy_powerlevel", kInt, "34"},    {"buddy_armorlevel", kInt, "35"},   {"buddy_spiritlevel", kInt, "36"},
        {"buddy_strengthlevel", kInt, "37"}, {"buddy_agilitylevel", kInt, "38"}, {"buddy_wisdomlevel", kInt, "39"},
        {"buddy_fitnesslevel", kInt, "40"},  {"buddy_charmlevel", kInt, "41"},   {"buddy", kInt, "2"},
    };
    for (const auto& c : cases) {
        const Stored stored = Read(record, c.name);
        EXPECT_EQ(c.tag, stored.tag) << c.name;
        EXPECT_EQ(c.value, stored.value) << c.name;
    }
    // Includes "keepme" and the plain "buddy" count, both of which must survive the removal of the
    // twenty.
    const size_t withBuddy = record.size();

    // The buddy leaves: all twenty go, the rest of the record stays.
    in.playerPets = 1;
    // The buddy pointer is still set here; a player count of 1 is enough to remove the values.
    DashboardValues::Write(record, in);
    EXPECT_EQ(withBuddy - 20, record.size());
    for (const auto& entry : record)
        EXPECT_NE(0u, std::string(entry.first.c_str()).rfind("buddy_", 0)) << entry.first.c_str();
    EXPECT_EQ("5", Read(record, "keepme").value);
    EXPECT_EQ("1", Read(record, "buddy").value);

    // Two player pets but the buddy's avatar cannot be found: no stale values either.
    in.playerPets = 2;
    // Writes the twenty values once more, so that the following write without a buddy has
    // something to remove.
    DashboardValues::Write(record, in);
    in.buddy = nullptr;
    DashboardValues::Write(record, in);
    EXPECT_EQ(withBuddy - 20, record.size());
}

// A result above 0 counts as true and is stored as 1: "two" and "one" fire, while 0, -1 and a
// failed check are stored as 0 and do not.
TEST_F(DashboardValuesTest, SkillEventsInNameOrderWithFailuresFalse)
{
    const std::map<std::string, std::string> events = {
        {"sk_c", "broken"}, {"sk_a", "two"}, {"sk_b", "zero"}, {"sk_d", "minus"}, {"sk_e", "one"}};
    std::vector<std::string> asked;
    int fired = 0;
    record.SetInt("sk_b", 1);  // a condition that became false clears the value
    // The first callback evaluates a condition and returns whether that worked; the second is
    // called once for each event that turned out true.
    DashboardValues::WriteSkillEvents(
        record, events,
        [&](const std::string& condition, int* result) {
            asked.push_back(condition);
            if (condition == "broken") {
                *result = 9;  // a failure says nothing about the value
                return false;
            }
            *result = condition == "two" ? 2 : condition == "one" ? 1 : condition == "minus" ? -1 : 0;
            return true;
        },
        [&] { ++fired; });
    // The map sorts by event name, so the conditions are asked for sk_a to sk_e and not in the
    // order they were listed above.
    EXPECT_EQ((std::vector<std::string>{"two", "zero", "broken", "minus", "one"}), asked);
    EXPECT_EQ(2, fired);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"sk_a", "1"}, {"sk_b", "0"}, {"sk_c", "0"}, {"sk_d", "0"}, {"sk_e", "1"}};
    for (const auto& c : cases) {
        const Stored stored = Read(record, c.name);
        EXPECT_EQ(Packet::kTagInt, stored.tag) << c.name;
        EXPECT_EQ(c.value, stored.value) << c.name;
    }
}

// The 2 in the header is the number of values in the record, and an empty line closes the listing.
TEST_F(DashboardValuesTest, DumpListsTheValuesUnderAHeader)
{
    record.SetInt("exp", 5);
    record.SetString("petname", "Mimi");
    LogCapture capturedLog(LogLevel::kDebug);
    DashboardValues::Dump(record);
    EXPECT_EQ("[CPP] DashBoard Vals 2 :\n        exp : 5\n        petname : Mimi\n\n", capturedLog.Take());
}

// Every push dumps every value: only at the debug level, which is off unless asked for.
TEST_F(DashboardValuesTest, DumpIsADebugLine)
{
    record.SetInt("exp", 5);
    // At info level even the header must be absent, so the captured text is completely empty.
    LogCapture capturedLog(LogLevel::kInfo);
    DashboardValues::Dump(record);
    EXPECT_EQ("", capturedLog.Take());
}

}  // namespace
