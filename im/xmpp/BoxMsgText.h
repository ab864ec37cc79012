// How a program message travels in XMPP: the element "BOXMSG", its attribute "ID" the command and
// its text the Base64 of the payload. The pet presence record travels as the same kind of text.
#pragma once

#include <string>

// The element and attribute names of a program message.
extern const char kBoxMsgElement[];
extern const char kBoxMsgIdAttribute[];

// The element text of a payload (Base64, empty for an empty payload).
std::string EncodeBoxMsgText(const std::string& payload);
// The payload of an element text. Only well-formed Base64 is taken (the standard alphabet, whole
// groups of four, '=' only at the end); anything else is refused (false).
bool DecodeBoxMsgText(const std::string& text, std::string& payload);
