/*
 * Checks three pieces of the pet messaging code: the binary presence record, the Base64 texts and
 * dotted command names of box messages, and the comparison and reset of a pet's record. Presence
 * data goes from a card through the encoder to bytes and back through the decoder into a second
 * card, so both directions are pinned. Most other tests walk a table of cases and print the
 * failing input. Each test builds its own data, so they can run in any order.
 */
#include <string>
#include <vector>

#include "testing/ByteString.h"
#include "testing/gtest.h"
#include "petrec/PetInfo.h"
#include "petrec/PetLevelTable.h"
#include "im/BoxMsg.h"
#include "im/xmpp/BoxMsgText.h"
#include "im/PetPresence.h"
#include "im/tests/HundredsLevels.h"

namespace {

TEST(PetPresenceTest, EncodesTheKnownVector)
{
    BuddyInfo own;
    own.petType = 2;
    own.presence = 1;
    own.experience = 300;
    own.cardTexts[0] = "\xB0\xA2\xC3\xA8";  // a GBK pet name of 4 bytes
    own.cardTexts[2] = "not sent";
    // The layout is one byte of type, one of presence, four of experience with the low byte first
    // (0x2C + 0x01 * 256 = 300), then two texts, each behind a two-byte length. The empty owner
    // nick still takes its two length bytes.
    const std::string bytes = EncodePetPresence(own);
    EXPECT_EQ(bytes, Bytes({2, 1, 0x2C, 0x01, 0, 0, 4, 0, 0xB0, 0xA2, 0xC3, 0xA8, 0, 0}));

    BuddyInfo card;
    card.cardTexts[2] = "kept";
    const HundredsLevels levels;
    // Bytes after the record are ignored. The third card text is not carried, so the receiver's
    // own value must survive, while the level is worked out from the experience by the table
    // passed in: 300 gives 3.
    ASSERT_TRUE(DecodePetPresence(bytes + "trailing", card, &levels));
    EXPECT_EQ(card.petType, 2);
    EXPECT_EQ(card.presence, 1);
    EXPECT_EQ(card.experience, 300);
    EXPECT_EQ(card.PetName(), own.cardTexts[0]);
    EXPECT_EQ(card.displayName, own.cardTexts[0]);
    EXPECT_EQ(card.OwnerNick(), "");
    EXPECT_EQ(card.level, 3);
    EXPECT_EQ(card.StatusText(), "kept");
}

TEST(PetPresenceTest, EveryShortRecordIsRefusedAndLeavesTheCard)
{
    BuddyInfo own;
    own.petType = 4;
    own.presence = 5;
    own.experience = -7;
    own.cardTexts[0] = "abc";
    own.cardTexts[1] = "nick";
    const std::string full = EncodePetPresence(own);
    // Ten bytes are fixed: 1 + 1 + 4 and two lengths of 2. The texts add 3 and 4, so the loop
    // tries each cut from 0 to 16 bytes.
    ASSERT_EQ(full.size(), 10u + 3 + 4);
    for (size_t length = 0; length < full.size(); ++length) {
        BuddyInfo card;
        card.petType = 9;
        card.cardTexts[0] = "old";
        // A cut inside the last text has already supplied a valid type and pet name, so the
        // decoder must not store fields in the card before the whole record has been read.
        EXPECT_FALSE(DecodePetPresence(full.substr(0, length), card)) << length;
        EXPECT_EQ(card.petType, 9) << length;
        EXPECT_EQ(card.PetName(), "old") << length;
    }
    BuddyInfo card;
    ASSERT_TRUE(DecodePetPresence(full, card));
    // A negative experience must come back with its sign from the four bytes.
    EXPECT_EQ(card.experience, -7);
    EXPECT_EQ(card.OwnerNick(), "nick");
}

TEST(BoxMsgTest, ElementTextsDecodeOnlyWhenWellFormed)
{
    const struct {
        const char* text;
        bool ok;
        std::string payload;
    } cases[] = {
        {"", true, ""},
        {"QQ==", true, "A"},
        {"QUI=", true, "AB"},
        {"QUJD", true, "ABC"},
        {"AP8=", true, Bytes({0, 0xff})},
        {"QUJ", false, ""},       // not whole groups
        {"Q===", false, ""},      // three pads
        {"QQ==QUJD", false, ""},  // padding inside
        {"QU=D", false, ""},
        {"QUJ\n", false, ""},
        {"QU-D", false, ""},
        // Padding bits that are not zero: only "AA==" and "AP8=" are the canonical forms.
        {"AB==", false, ""},
        {"AP9=", false, ""},
        {"QR==", false, ""},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty payload proves that success replaces the old content, even
        // when the text is empty. After a refusal the payload is not checked.
        std::string payload = "before";
        EXPECT_EQ(DecodeBoxMsgText(c.text, payload), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(payload, c.payload) << c.text;
            // Encoding must give back the very same text, which holds only because one payload has
            // one accepted spelling. "QR==" would also yield "A", but its four spare bits are
            // 0001, so it is refused.
            EXPECT_EQ(EncodeBoxMsgText(c.payload), c.text) << c.text;
        }
    }
}

TEST(BoxMsgTest, CommandsAreLookedUpWholeAndSplitAtDots)
{
    EXPECT_EQ(BoxCommands().size(), 26u);  // the catalogue: 15 commands and 11 fight messages
    const struct {
        const char* name;
        BoxCommand command;
    } cases[] = {
        {"PETINFO", BoxCommand::PetInfo},
        {"PETINFO.REP", BoxCommand::PetInfoReply},
        {"DROPIN.REQ", BoxCommand::DropInRequest},
        {"DROPIN.BEH", BoxCommand::DropInBehavior},
        {"PING", BoxCommand::Ping},
        {"PK.PKFAILED", BoxCommand::Pk},
        {"PK.NOPE", BoxCommand::Unknown},
        {"DROPIN", BoxCommand::Unknown},
        {"dropin.req", BoxCommand::Unknown},
        {"", BoxCommand::Unknown},
    };
    // The match is exact and case-sensitive. A known fight message maps to the shared Pk value,
    // but the "PK." prefix alone is not enough, as "PK.NOPE" shows.
    for (const auto& c : cases)
        EXPECT_EQ(LookupBoxCommand(c.name), c.command) << c.name;
    EXPECT_EQ(SplitBoxCommand("PK.CHOOSE.OK"), (std::vector<std::string>{"PK", "CHOOSE", "OK"}));
    // Empty parts are dropped, so leading, doubled and trailing dots add nothing, and a name of
    // dots alone gives an empty list.
    EXPECT_EQ(SplitBoxCommand(".DROPIN..BEH."), (std::vector<std::string>{"DROPIN", "BEH"}));
    EXPECT_TRUE(SplitBoxCommand("...").empty());
    EXPECT_TRUE(IsValidBoxCommandName("PK.TLKPLAYED"));
    EXPECT_FALSE(IsValidBoxCommandName(""));
    EXPECT_FALSE(IsValidBoxCommandName("DROPIN REQ"));
    EXPECT_FALSE(IsValidBoxCommandName(std::string(65, 'A')));
}

TEST(PetInfoTest, ChangedCountsLooksAndAttributesOnly)
{
    PetInfo base;
    // A non-default colour in the base makes sure that equal, non-zero looks also count as
    // unchanged.
    base.colours[3] = 0x00ff00;
    const struct {
        const char* name;
        void (*change)(PetInfo&);
        bool changed;
    } cases[] = {
        {"pet name", [](PetInfo& r) { r.cardTexts[0] = "x"; }, false},
        {"nick", [](PetInfo& r) { r.cardTexts[1] = "x"; }, false},
        {"status text", [](PetInfo& r) { r.cardTexts[2] = "x"; }, false},
        {"signature", [](PetInfo& r) { r.cardTexts[3] = "x"; }, false},
        {"experience", [](PetInfo& r) { r.experience = 5; }, false},
        {"level", [](PetInfo& r) { r.level = 5; }, false},
        {"life skills", [](PetInfo& r) { r.secondExtraValues[4] = 5; }, false},
        {"colour", [](PetInfo& r) { r.colours[7] = 1; }, true},
        {"item", [](PetInfo& r) { r.equippedItems[15] = 1; }, true},
        {"attribute", [](PetInfo& r) { r.attributes[11] = 1; }, true},
        {"maximum", [](PetInfo& r) { r.extraValues[3] = 1; }, true},
    };
    for (const auto& c : cases) {
        // Each case alters one field of a fresh copy, so a wrong result points to that field
        // alone.
        PetInfo other = base;
        c.change(other);
        EXPECT_EQ(PetInfoChanged(base, other), c.changed) << c.name;
    }
}

TEST(PetInfoTest, ClearingKeepsThePetIdAndSelfAssignmentKeepsGroups)
{
    PetInfo record;
    record.petId = 77;
    record.groups = {"friends", "school"};
    record.cardTexts[3] = "sig";
    // This assigns the object to itself; an assignment that emptied the groups before copying them
    // would lose both names.
    record = *&record;
    EXPECT_EQ(record.groups, (std::vector<std::string>{"friends", "school"}));
    record.Clear();
    EXPECT_EQ(record.petId, 77);
    EXPECT_EQ(record.level, 1);
    // The reset value is the character '0', not a zero byte, just as the level goes back to 1 and
    // not 0.
    EXPECT_EQ(record.ownerCode, '0');
    EXPECT_TRUE(record.groups.empty());
    EXPECT_TRUE(record.Signature().empty());
}

}  // namespace
