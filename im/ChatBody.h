// Chat lines as the chat dialog shows them: names and times are text inside the header's markup,
// and a body from a peer is read only as the chat fragment format ("font", "a", "b", "br" and
// pictures of the emoticon set) and written anew, so nothing in it can pose as the program's own
// lines or leave its format to the lines after it.
#pragma once

#include <cstdint>
#include <string>

namespace ChatBody {

// The text as chat markup: '&', '<', '>', '"' and '\'' become character references.
std::u16string EscapeText(const std::u16string& text);

// A peer's body (or the own typed one) written anew as chat markup: its text escaped, only the
// fragment format's elements kept, a font colour that cannot be told from `reservedColour`
// (COLORREF, the system lines' colour) dropped, pictures only by emoticon name, and whatever the
// body changed of the format reset at its end.
std::u16string FromPeer(const std::u16string& body, uint32_t reservedColour);

// A chat body is plain text, whichever client sent it: as chat markup it is escaped and each line
// break (CR LF, LF or CR) is a "<br>".
std::u16string FromPlainText(const std::u16string& text);

// A typed line in chat markup as the plain text that is sent: the text with its references
// resolved, "<br>" as LF, a picture as its emoticon name in brackets ("[smile]"), other elements
// left out.
std::u16string ToPlainText(const std::u16string& markup);

}  // namespace ChatBody
