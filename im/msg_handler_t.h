// Receives the program messages that the XMPP client does not handle itself.
#pragma once

#include <string>

class msg_handler_t {
public:
    virtual ~msg_handler_t() = default;
    // The command name, the element's Base64 text and the sender's IM address.
    virtual void HandleBoxMsg(const std::string& command, const std::string& text, const std::string& sender) = 0;
};
