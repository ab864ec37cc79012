/*
 * Checks the face cache against a fake probe that records every call, so the tests can see which
 * queries reached it and which were answered from memory. A Windows-only test asks the real system
 * through the shared cache.
 */
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/text/FontFaceCache.h"

namespace {

// Shared by the tests, so each one that reads it clears it first.
std::vector<std::string> probed;

// "Mono" faces are fixed-pitch, faces starting with 'x' are missing.
FontFaceEntry FakeProbe(const char* face, int charset)
{
    probed.push_back(std::string(face) + "/" + std::to_string(charset));
    FontFaceEntry entry;
    entry.exists = face[0] != 'x';
    entry.fixedPitch = std::string(face).find("Mono") != std::string::npos;
    return entry;
}

TEST(FontFaceCache, AsksOncePerFaceInAnyCaseAndCharset)
{
    probed.clear();
    FontFaceCache cache(&FakeProbe);
    EXPECT_TRUE(cache.Query("Some Mono", 134).fixedPitch);
    EXPECT_TRUE(cache.Query("SOME MONO", 0).fixedPitch);
    EXPECT_TRUE(cache.Query("some mono", 0).exists);
    EXPECT_FALSE(cache.Query("xmissing", 134).exists);
    EXPECT_FALSE(cache.Query("宋体", 134).fixedPitch);
    EXPECT_TRUE(cache.Query("宋体", 0).exists);
    // Six queries lead to three probes, each with the spelling and charset of the first query for
    // that face.
    EXPECT_EQ((std::vector<std::string>{"Some Mono/134", "xmissing/134", "宋体/134"}), probed);
    EXPECT_EQ(3u, cache.Count());

    cache.Clear();
    EXPECT_EQ(0u, cache.Count());
    // After clearing, the same face is probed again, now with the new charset.
    cache.Query("some mono", 0);
    EXPECT_EQ("some mono/0", probed.back());
}

TEST(FontFaceCache, ManyFacesShareTheBuckets)
{
    probed.clear();
    FontFaceCache cache(&FakeProbe);
    // With 300 faces in 97 buckets, some bucket must chain at least four, so lookups have to walk
    // past other faces.
    for (int i = 0; i < 300; ++i)
        cache.Query(("face" + std::to_string(i)).c_str(), 0);
    for (int i = 0; i < 300; ++i)
        cache.Query(("FACE" + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(300u, probed.size());
}

#ifdef _WIN32
// Expects Tahoma to be installed. Clearing before and after keeps answers from leaking between
// tests.
TEST(FontFaceCache, AsksTheSystem)
{
    ClearFaceCache();
    EXPECT_TRUE(FaceExists("Tahoma", 1));
    EXPECT_FALSE(FaceIsFixedPitch("Tahoma", 1));
    EXPECT_FALSE(FaceExists("No Such Face Here", 1));
    ClearFaceCache();
}
#endif

}  // namespace
