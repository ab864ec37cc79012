// The profile cache: birth date and star sign from the "[star]" list, the job number and the
// location codes, recomputed only on change.
#include "userdata/ProfileCache.h"

#include "testing/gtest.h"

namespace {

// Listed out of order on purpose: the lookup must not depend on the file's order.
const char kUiText[] =
    "[other]\n0101=x\n"
    "[star]\n"
    "0219=Fish\n"
    "0119=Ice\n"
    "; a comment\n"
    "0218=Water\n"
    "1231=Goat\n";

TEST(ProfileCacheTest, StarListIsSortedByDate)
{
    const ProfileCache::StarList stars = ProfileCache::ReadStarList(kUiText);
    ASSERT_EQ(4u, stars.size());
    EXPECT_EQ((std::pair<int32_t, std::string>(1 * 256 + 19, "Ice")), stars[0]);
    EXPECT_EQ((std::pair<int32_t, std::string>(2 * 256 + 18, "Water")), stars[1]);
    EXPECT_EQ((std::pair<int32_t, std::string>(2 * 256 + 19, "Fish")), stars[2]);
    EXPECT_EQ((std::pair<int32_t, std::string>(12 * 256 + 31, "Goat")), stars[3]);
}

TEST(ProfileCacheTest, BirthdayFindsTheFirstSignNotBeforeIt)
{
    const ProfileCache::StarList stars = ProfileCache::ReadStarList(kUiText);
    struct {
        const char* birth;
        int year, month, day, star;
        const char* name;
    } cases[] = {
        {"1990-1-20", 1990, 1, 20, 2, "Water"},
        {"1990-1-19", 1990, 1, 19, 1, "Ice"},
        {"2001-02-19", 2001, 2, 19, 3, "Fish"},
        {"2001-12-31", 2001, 12, 31, 4, "Goat"},
        {"1990-1", 0, 0, 0, 0, ""},
        {"", 0, 0, 0, 0, ""},
        {"2000-2-29", 2000, 2, 29, 4, "Goat"},
        {"--1990--1--20--", 1990, 1, 20, 2, "Water"},
        // The profile reply is outside input: what is no calendar date leaves the birthday
        // unknown (a month times 256 plus a day of millions would not even fit the key).
        {"1-9009005-5", 0, 0, 0, 0, ""},
        {"1990-1-9999999999", 0, 0, 0, 0, ""},
        {"99999999999-1-20", 0, 0, 0, 0, ""},
        {"2001-13-1", 0, 0, 0, 0, ""},
        {"2001-0-10", 0, 0, 0, 0, ""},
        {"2001-2-29", 0, 0, 0, 0, ""},
        {"1990-4-31", 0, 0, 0, 0, ""},
        {"1990-1-0", 0, 0, 0, 0, ""},
        {"0-0-0", 0, 0, 0, 0, ""},
        {"1990-+1-20", 0, 0, 0, 0, ""},
        {"1990- 1-20", 0, 0, 0, 0, ""},
        {"1990-1x-20", 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        ProfileCache cache;
        cache.birth = "unset";
        cache.Sync(c.birth, "", "", stars);
        EXPECT_EQ(c.year, cache.birthYear) << c.birth;
        EXPECT_EQ(c.month, cache.birthMonth) << c.birth;
        EXPECT_EQ(c.day, cache.birthDay) << c.birth;
        EXPECT_EQ(c.star, cache.star) << c.birth;
        EXPECT_EQ(c.name, cache.starName) << c.birth;
    }
}

TEST(ProfileCacheTest, JobAndAreaChangesOnly)
{
    ProfileCache cache;
    cache.countryCode = 7;
    cache.Sync("", "", "12", {});
    EXPECT_EQ(12, cache.work);
    EXPECT_EQ(7, cache.countryCode) << "an unchanged area keeps its codes";
    cache.Sync("", "3-4", "", {});
    EXPECT_EQ(0, cache.work);
    EXPECT_EQ(0, cache.countryCode);
    EXPECT_EQ("3-4", cache.area);
}

}  // namespace
