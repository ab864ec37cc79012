// The form in which a chat text control gives its content back: one "font" element with the current
// format around the text, each embedded picture standing as an "img" element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "selvane/fragments/ChatFormat.h"

namespace Selvane {

struct ChatPicture {
    size_t position;     // character position of the picture's placeholder in the text
    std::u16string src;  // its source
};

class ChatFragmentWriter {
public:
    // "<img src="%s">"
    static std::u16string ImageElement(const std::u16string& src);
    // The text with each picture's placeholder character replaced by its img element (pictures at
    // positions outside the text are skipped), then trimmed: CR and LF at both ends, then blanks.
    static std::u16string Body(const std::u16string& text, std::vector<ChatPicture> pictures);
    // "<font size="%d" color="#%02x%02x%02x" weight="%d" face="%s">%s</font>"
    static std::u16string Wrap(const std::u16string& body, const ChatFormat& format);
};

}  // namespace Selvane
