/*
 * Checks the elements the program adds to XMPP stanzas, and the handler that sorts incoming
 * presences for its host. One test builds presences with gloox, passes them to the handler and
 * reads back one text line for each. The other writes the record and message elements out as XML,
 * parses one back and decodes Base64 text to bytes.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "im/xmpp/ImExtensions.h"

namespace {

class RecordingListener : public PetPresenceHost {
public:
    void handleRosterPresence(const gloox::JID& from, gloox::Presence::PresenceType type, const std::string& status,
                              const BoxPrsExtension* record) override
    {
        // bare() drops the resource. The dash stands for a null record, which keeps it apart from
        // a record with empty text.
        lines.push_back("presence " + from.bare() + " " + std::to_string(static_cast<int>(type)) + " " + status + " " +
                        (record ? record->Text() : std::string("-")));
    }
    void handlePresenceError(const gloox::Presence& presence) override
    {
        const gloox::Error* error = presence.error();
        // A -1 would mean that a presence came here without an error element.
        lines.push_back("error " + std::to_string(error ? static_cast<int>(error->error()) : -1));
    }
    std::vector<std::string> lines;
};

TEST(ImExtensionsTest, ErrorPresencesGoApartAndThePetRecordRidesAlong)
{
    // The numbers 0, 2 and 5 are gloox's presence type values. The error case carries a pet record
    // as well, yet must give the error line alone.
    const struct {
        gloox::Presence::PresenceType type;
        const char* record;
        bool error;
        std::string expected;
    } cases[] = {
        {gloox::Presence::Available, "AgEsAQAAAAAA", false, "presence pal@pets 0 hi AgEsAQAAAAAA"},
        {gloox::Presence::Away, nullptr, false, "presence pal@pets 2 hi -"},
        {gloox::Presence::Unavailable, nullptr, false, "presence pal@pets 5 hi -"},
        {gloox::Presence::Error, "AgEsAQAAAAAA", true,
         "error " + std::to_string(static_cast<int>(gloox::StanzaErrorRemoteServerNotFound))},
    };
    for (const auto& c : cases) {
        RecordingListener listener;
        PetPresenceHandler handler(listener);
        gloox::Presence presence(c.type, gloox::JID("me@pets"), "hi");
        // The constructor's address is the recipient; the sender has to be set apart.
        presence.setFrom(gloox::JID("pal@pets/desk"));
        if (c.record)
            presence.addExtension(new BoxPrsExtension(c.record));
        if (c.error)
            presence.addExtension(
                new gloox::Error(gloox::StanzaErrorTypeCancel, gloox::StanzaErrorRemoteServerNotFound));
        handler.handlePresence(presence);
        EXPECT_EQ(listener.lines, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST(ImExtensionsTest, TheElementsKeepTheirNamesCommandAndText)
{
    // tag() hands a new tag to its caller, who must delete it, hence the unique_ptr.
    std::unique_ptr<gloox::Tag> prs(BoxPrsExtension("AgE=").tag());
    EXPECT_EQ(prs->xml(), "<BOXPRS>AgE=</BOXPRS>");
    std::unique_ptr<gloox::Tag> msg(BoxMsgExtension("DROPIN.BEH", "AQI=").tag());
    EXPECT_EQ(msg->xml(), "<BOXMSG ID='DROPIN.BEH'>AQI=</BOXMSG>");

    const BoxMsgExtension parsed(msg.get());
    EXPECT_EQ(parsed.Command(), "DROPIN.BEH");
    EXPECT_EQ(parsed.Text(), "AQI=");
    std::string bytes;
    EXPECT_TRUE(BoxPrsExtension("AgE=").Bytes(bytes));
    EXPECT_EQ(bytes, std::string("\x02\x01", 2));
    // Not Base64: no bytes.
    EXPECT_FALSE(BoxPrsExtension("A*E=").Bytes(bytes));
}

}  // namespace
