/*
 * Checks the emotion readers on small inputs built in memory. EmoImageBytes writes the binary
 * layout for the image tests, including counts that don't match the entries and data cut at every
 * length. The text tests use a ready-made image or plain strings and compare the rows, and
 * LogCapture collects the messages for lines and sets that can't be used. Several tests start with
 * rows already in the vector, to show whether a reader appends or empties first.
 */
#include "world/tables/EmotionTables.h"

#include <cstdint>
#include <string>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// Builds "emo.img" bytes.
class EmoImageBytes {
public:
    // The set count is written as given and not compared with the sets that follow; the same goes
    // for the entry count in Set. That lets a test build an image that promises more than it
    // holds.
    explicit EmoImageBytes(uint32_t sets) { U32(sets); }
    EmoImageBytes& Set(const std::string& name, uint16_t entries)
    {
        Text(name);
        U16(entries);
        return *this;
    }
    EmoImageBytes& Entry(const std::string& name, uint32_t value)
    {
        Text(name);
        U32(value);
        return *this;
    }
    // Returns a reference to the builder's own bytes, valid only while the builder lives and
    // nothing more is added.
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    void U16(uint16_t v)
    {
        bytes_.push_back(uint8_t(v));
        bytes_.push_back(uint8_t(v >> 8));
    }
    // Lowest byte first: 0x112233 is stored as 33 22 11 00.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(uint8_t(v >> (8 * i)));
    }
    void Text(const std::string& s)
    {
        U16(static_cast<uint16_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<unsigned char> bytes_;
};

// Starts from an empty image each time, because ParseEmoImage adds to the one it is given.
EmoImage Read(const std::vector<unsigned char>& bytes)
{
    EmoImage image;
    ParseEmoImage(bytes.data(), bytes.size(), image);
    return image;
}

TEST(EmoImageTest, ReadsSetsAndKeepsTheLastOfARepeatedName)
{
    // Four sets are announced, but "happy" comes twice, so three names remain.
    EmoImageBytes bytes(4);
    bytes.Set("happy", 2).Entry("eye_a", 0x112233).Entry("mouth_b", 7);
    bytes.Set("none", 0);
    bytes.Set("happy", 1).Entry("eye_c", 1);
    bytes.Set("huge", 40000);  // above 32767: no entries, and the next bytes are not entries
    const EmoImage image = Read(bytes.Bytes());
    ASSERT_EQ(image.size(), 3u);
    ASSERT_EQ(image.at("happy").size(), 1u);
    EXPECT_EQ(image.at("happy")[0].name, "eye_c");
    EXPECT_TRUE(image.at("none").empty());
    EXPECT_TRUE(image.at("huge").empty());
}

TEST(EmoImageTest, ACutImageKeepsWhatWasReadCompletely)
{
    EmoImageBytes bytes(2);
    bytes.Set("a", 1).Entry("x", 5);
    bytes.Set("b", 3).Entry("y", 6).Entry("z", 7);
    const std::vector<unsigned char>& full = bytes.Bytes();
    // Every cut, down to nothing, reads without going past the end.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        // The whole image has 35 bytes: 4 for the set count, 12 for "a" with its entry, 5 for the
        // head of "b" and 7 for each of its entries. So "b" first shows up at a cut of 21, has one
        // entry from 28 and both only at 35.
        std::vector<unsigned char> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        const EmoImage image = Read(part);
        if (image.count("b")) {
            // Sets are read in order, so once "b" exists, "a" must be complete.
            ASSERT_EQ(image.at("a").size(), 1u);
            EXPECT_LE(image.at("b").size(), 2u);
            for (const ClipFrame& frame : image.at("b"))
                EXPECT_TRUE(frame.name == "y" || frame.name == "z") << cut;
        }
    }
    const EmoImage whole = Read(full);
    ASSERT_EQ(whole.at("b").size(), 2u);
    EXPECT_EQ(whole.at("b")[1].value, 7);
    // The missing byte belongs to the value of "z", so the whole entry is dropped and "y" stays.
    std::vector<unsigned char> lastByteShort(full.begin(), full.end() - 1);
    EXPECT_EQ(Read(lastByteShort).at("b").size(), 1u);
    EXPECT_TRUE(Read({}).empty());
}

// One set can be found by its lower-case name; "Caps" can't, because ParseEmotions lower-cases the
// name it looks up.
EmoImage SampleImage()
{
    EmoImage image;
    image["smile_a"] = {{"eye_happy", 0x0000FF}, {"mouth_open", 0x00FF00}};
    image["Caps"] = {{"never", 1}};
    return image;
}

TEST(EmotionsTest, ModelLinesSwitchTheModelOfTheRowsAfterThem)
{
    // The row already there stays at index 0, so the parsed rows start at 1.
    std::vector<MeshSetRow> rows(1);  // appended to, not replaced
    ParseEmotions(
        "// comment\r\n"
        "model 3\r\n"
        "smile SMILE_A\r\n"
        "model\t5\r\n"
        "wink;smile_a;text;11;-12\r\n",
        SampleImage(), rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "smile");
    EXPECT_EQ(rows[1].model, 3);
    // "SMILE_A" was found as "smile_a", and the emotion "smile" has id 1.
    EXPECT_EQ(rows[1].key, 1);
    ASSERT_EQ(rows[1].meshes.size(), 2u);
    EXPECT_STREQ(rows[1].meshes[0].name, "eye_happy");
    EXPECT_EQ(rows[1].meshes[0].colour, 0x0000FFu);
    EXPECT_EQ(rows[1].meshes[1].colour, 0x00FF00u);
    EXPECT_TRUE(rows[1].text.empty());
    EXPECT_EQ(rows[2].model, 5);
    // "wink" is not a known emotion; its row is kept with -1 as the key.
    EXPECT_EQ(rows[2].key, -1);
    EXPECT_EQ(rows[2].text, "text");
    EXPECT_EQ(rows[2].valueA, 11);
    EXPECT_EQ(rows[2].valueB, -12);
}

TEST(EmotionsTest, BadLinesAndMissingSetsAreReported)
{
    // Three, four and one pieces are refused with no row. The last case has the right shape, so it
    // gives a row as well as a message.
    const struct {
        const char* line;
        const char* message;
        size_t rows;
    } cases[] = {
        {"sad a b\r\n", "[CPP] emotions.txt, parsing error : sad a b\n", 0},
        {"sad a b c\r\n", "[CPP] emotions.txt, parsing error : sad a b c\n", 0},
        {"sad\r\n", "[CPP] emotions.txt, parsing error : sad\n", 0},
        // A set stored with capitals in the image is never found.
        {"sad Caps\r\n", "[CPP] cant find caps in emo.img\n", 1},
    };
    for (const auto& c : cases) {
        std::vector<MeshSetRow> rows;
        LogCapture capturedLog;
        ParseEmotions(c.line, SampleImage(), rows);
        EXPECT_EQ(capturedLog.Take(), c.message) << c.line;
        ASSERT_EQ(rows.size(), c.rows) << c.line;
        if (c.rows) {
            EXPECT_TRUE(rows[0].meshes.empty());
        }
    }
}

TEST(EmotionsTest, LongMeshNamesAreCutTo63Characters)
{
    EmoImage image;
    image["long"] = {{std::string(100, 'm'), 1}};
    std::vector<MeshSetRow> rows;
    ParseEmotions("angry long\r\n", image, rows);
    ASSERT_EQ(rows.size(), 1u);
    // 63 characters and the ending zero are what SetName keeps of the 100.
    EXPECT_EQ(std::string(rows[0].meshes[0].name), std::string(63, 'm'));
}

TEST(EmotionsTest, LowerCasingLeavesTheSecondByteOfAGbkCharacter)
{
    EXPECT_EQ(LowerAsciiGbk("AbC"), "abc");
    // 0x81 0x41 is one double-byte character whose second byte looks like 'A'.
    EXPECT_EQ(LowerAsciiGbk("X\x81\x41Y"), "x\x81\x41y");
    // The lead byte stands last here, with no second byte to skip, and must come through
    // unchanged.
    EXPECT_EQ(LowerAsciiGbk("Z\xFE"), "z\xFE");
}

TEST(EmotionClipsTest, ReadsSectionsAndFramePairs)
{
    // The two clips present beforehand must be gone afterwards.
    std::vector<EmotionClip> clips(2);
    ParseEmotionClips(
        "stray line\r\nmodel 2\r\n"
        "blink loop eye_a 1 eye_b 2 // two frames\r\n"
        "nod once head 5 tail\r\n"
        "lonely loop\r\n"
        "// nothing\r\n"
        "model x\r\n"
        "yawn once mouth 3\r\n"
        "model 4\r\n",
        clips);
    // "stray line" and "model 4" are sections of a single line, "lonely loop" has too few words,
    // and the comment line is empty once cut at '/'.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].name, "blink");
    EXPECT_EQ(clips[0].model, 2);
    EXPECT_TRUE(clips[0].loop);
    ASSERT_EQ(clips[0].frames.size(), 2u);
    EXPECT_EQ(clips[0].frames[1].name, "eye_b");
    EXPECT_EQ(clips[0].frames[1].value, 2);
    EXPECT_EQ(clips[1].name, "nod");
    EXPECT_FALSE(clips[1].loop);
    ASSERT_EQ(clips[1].frames.size(), 1u);  // the fifth word has no value
    EXPECT_EQ(clips[1].frames[0].value, 5);
    EXPECT_EQ(clips[2].name, "yawn");
    EXPECT_EQ(clips[2].model, 0);  // "x" is not a number
}

TEST(EmotionClipsTest, AClipNamedWithModelSplitsItsSection)
{
    std::vector<EmotionClip> clips;
    // "re" is left as a line of one word and gives no clip.
    ParseEmotionClips("model 1\r\nremodel loop a 1\r\nplain loop b 2\r\n", clips);
    // "re" ends the first section; "loop a 1\r\nplain loop b 2" is a section of model 0 ("loop").
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "plain");
    EXPECT_EQ(clips[0].model, 0);
}

TEST(ItemMeshesTest, ReadsGroupsOfFourAndKeepsTheLowBitsOfEachColour)
{
    std::vector<MeshSetRow> rows(1);
    ParseItemMeshes(
        "model 0\r\n"
        "1001 hat 255 0 0 bow 0 300 1\r\n"
        "1002 scarf 1 2 3 extra 9 9\r\n"
        "1003 shoe 1 2\r\n"
        "model 1\r\n"
        "1001 hat1 0 0 255\r\n",
        rows);
    // "1003" has four words, one short of a mesh, so it gives no row. Item 1001 appears under two
    // models and keeps a row for each, as rows aren't merged by id.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "1001");
    EXPECT_EQ(rows[0].key, 1001);
    EXPECT_EQ(rows[0].model, 0);
    ASSERT_EQ(rows[0].meshes.size(), 2u);
    EXPECT_STREQ(rows[0].meshes[0].name, "hat");
    EXPECT_EQ(rows[0].meshes[0].colour, 0x0000FFu);
    // 300 is 0x12C, whose low byte 0x2C is 44; it goes to the green byte, with blue 1 above it.
    EXPECT_EQ(rows[0].meshes[1].colour, 0x00012C00u);  // 300 counts as 44
    // "extra 9 9" lacks a fourth word, so only the scarf is read.
    ASSERT_EQ(rows[1].meshes.size(), 1u);
    EXPECT_EQ(rows[1].meshes[0].colour, 0x030201u);
    EXPECT_EQ(rows[2].model, 1);
    EXPECT_EQ(rows[2].meshes[0].colour, 0xFF0000u);
}

}  // namespace
