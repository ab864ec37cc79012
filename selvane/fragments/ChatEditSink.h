// What the chat text control makes of the dialect's events: a current format without a stack
// (closing "font" returns to the creation format), runs appended with that format, line breaks and
// pictures.
#pragma once

#include "selvane/fragments/ChatFormat.h"
#include "selvane/fragments/ChatHtmlReader.h"

namespace Selvane {

// Chat text is read as markup from buddies, so an img source is never a path: only a picture of the
// program's own emoticon set, named by a bare file name, is shown.
bool IsEmoticonName(const std::u16string& src);

// "#rrggbb" (three groups of up to two hex digits) as a COLORREF; anything else is black.
uint32_t ParseChatColour(const std::u16string& value);
// The decimal integer the text begins with; 0 when it begins with no number.
int ParseChatInt(const std::u16string& value);

class ChatEditSink final : public ChatHtmlSink {
public:
    ChatEditSink(ChatRunTarget& target, ChatFormat& current, const ChatFormat& defaults,
                 const std::u16string& imageFolder)
        : target_(target), current_(current), defaults_(defaults), imageFolder_(imageFolder)
    {
    }

    void StartTag(const ChatHtmlTag& tag, void* cookie, bool& abort) override;
    void EndTag(const ChatHtmlTag& tag, void* cookie, bool& abort) override;
    void Characters(const std::u16string& text, void* cookie, bool& abort) override;

private:
    ChatRunTarget& target_;
    ChatFormat& current_;
    const ChatFormat& defaults_;
    const std::u16string& imageFolder_;
};

}  // namespace Selvane
