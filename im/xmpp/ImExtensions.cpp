/*
 * Adapts two custom stanza children to gloox and passes them to the client's host interfaces. For
 * incoming stanzas gloox matches a registered extension by its filter string and calls
 * newInstance, which reads the element into an object the stanza owns; for outgoing ones tag
 * builds the element again. Both classes keep the Base64 text undecoded, so malformed text shows
 * only when a reader decodes it.
 */
#include "im/xmpp/ImExtensions.h"

#include "im/xmpp/BoxMsgText.h"

namespace {
// filterString returns these by reference, so they must live as long as the extensions are in use.
const std::string kBoxPrsFilter = "/presence/BOXPRS";
const std::string kBoxMsgFilter = "/message/BOXMSG";
const char kBoxPrsName[] = "BOXPRS";
}  // namespace

BoxPrsExtension::BoxPrsExtension(const std::string& text) : gloox::StanzaExtension(kExtBoxPrs), text_(text) {}

BoxPrsExtension::BoxPrsExtension(const gloox::Tag* tag) : gloox::StanzaExtension(kExtBoxPrs)
{
    if (tag != nullptr)
        text_ = tag->cdata();
}

bool BoxPrsExtension::Bytes(std::string& bytes) const
{
    return DecodeBoxMsgText(text_, bytes);
}

const std::string& BoxPrsExtension::filterString() const
{
    return kBoxPrsFilter;
}

gloox::StanzaExtension* BoxPrsExtension::newInstance(const gloox::Tag* tag) const
{
    return new BoxPrsExtension(tag);
}

gloox::Tag* BoxPrsExtension::tag() const
{
    return new gloox::Tag(kBoxPrsName, text_);
}

gloox::StanzaExtension* BoxPrsExtension::clone() const
{
    return new BoxPrsExtension(text_);
}

BoxMsgExtension::BoxMsgExtension() : gloox::StanzaExtension(kExtBoxMsg) {}

BoxMsgExtension::BoxMsgExtension(const std::string& command, const std::string& text)
    : gloox::StanzaExtension(kExtBoxMsg), command_(command), text_(text)
{
}

BoxMsgExtension::BoxMsgExtension(const gloox::Tag* tag) : gloox::StanzaExtension(kExtBoxMsg)
{
    if (tag != nullptr) {
        command_ = tag->findAttribute(kBoxMsgIdAttribute);
        text_ = tag->cdata();
    }
}

const std::string& BoxMsgExtension::filterString() const
{
    return kBoxMsgFilter;
}

gloox::StanzaExtension* BoxMsgExtension::newInstance(const gloox::Tag* tag) const
{
    return new BoxMsgExtension(tag);
}

gloox::Tag* BoxMsgExtension::tag() const
{
    gloox::Tag* element = new gloox::Tag(kBoxMsgElement, text_);
    element->addAttribute(kBoxMsgIdAttribute, command_);
    return element;
}

gloox::StanzaExtension* BoxMsgExtension::clone() const
{
    return new BoxMsgExtension(command_, text_);
}

void SendBoxMessage(gloox::ClientBase& client, const gloox::JID& to, const std::string& command,
                    const std::string& payload)
{
    gloox::Message message(gloox::Message::Normal, to);
    // The message takes ownership of the extension, so it is not deleted here.
    message.addExtension(new BoxMsgExtension(command, EncodeBoxMsgText(payload)));
    client.send(message);
}

BoxMsgFilter::BoxMsgFilter(gloox::MessageSession* session, BoxMsgHost* receiver)
    : gloox::MessageFilter(session), receiver_(receiver)
{
}

void BoxMsgFilter::filter(gloox::Message& message)
{
    // A message with a body is left to the session's handler even when it carries the element, so
    // it is not handled twice.
    if (receiver_ != nullptr && message.body().empty() && message.findExtension(kExtBoxMsg) != nullptr)
        receiver_->handleBoxMessage(message);
}

void PetPresenceHandler::handlePresence(const gloox::Presence& presence)
{
    if (presence.subtype() == gloox::Presence::Error) {
        listener_.handlePresenceError(presence);
        return;
    }
    // findExtension casts on the type number alone, so no other class may use kExtBoxPrs. The
    // presence owns the record; a listener must copy what it wants to keep.
    const BoxPrsExtension* record = presence.findExtension<BoxPrsExtension>(kExtBoxPrs);
    listener_.handleRosterPresence(presence.from(), presence.subtype(), presence.status(), record);
}
