// The tokenizer of the small HTML dialect that chat text travels in between the chat dialog and the
// chat text control: "font", "a", "b", "br" and "img" elements and character references. Plain text
// processing, no window: the events go to a ChatHtmlSink.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Selvane {

struct ChatHtmlAttribute {
    std::u16string name;
    std::u16string value;

    // Stores a value read from the input: blanks trimmed, LF removed, CR and tab turned into blanks,
    // character references resolved.
    void SetValue(const std::u16string& raw);
};

struct ChatHtmlTag {
    std::u16string name;
    std::vector<ChatHtmlAttribute> attributes;
    bool opening = false;
    bool closing = false;
};

// The events of one fragment. `cookie` is the reader's opaque value; setting `abort` stops reading.
class ChatHtmlSink {
public:
    virtual void BeginParse(void* /*cookie*/, bool& /*abort*/) {}
    virtual void StartTag(const ChatHtmlTag& /*tag*/, void* /*cookie*/, bool& /*abort*/) {}
    virtual void EndTag(const ChatHtmlTag& /*tag*/, void* /*cookie*/, bool& /*abort*/) {}
    virtual void Characters(const std::u16string& /*text*/, void* /*cookie*/, bool& /*abort*/) {}
    virtual void Comment(const std::u16string& /*text*/, void* /*cookie*/, bool& /*abort*/) {}
    virtual void EndParse(void* /*cookie*/, bool& /*abort*/) {}

protected:
    ~ChatHtmlSink() = default;
};

// A character reference at text[0] == '&' within `length` characters: (characters consumed,
// character). Consumed is 0 when there is no reference here.
std::pair<size_t, char16_t> ResolveEntity(const char16_t* text, size_t length);

class ChatHtmlReader {
public:
    explicit ChatHtmlReader(ChatHtmlSink& sink, void* cookie = nullptr) : sink_(sink), cookie_(cookie) {}

    // Reads a whole fragment (up to `length` characters or an embedded NUL) and delivers its
    // events; returns the number of characters consumed. An empty text delivers nothing.
    size_t Read(const char16_t* text, size_t length);
    size_t Read(const std::u16string& text) { return Read(text.data(), text.size()); }

private:
    bool ParseComment(size_t& pos, std::u16string& comment) const;
    bool ParseTag(size_t& pos, ChatHtmlTag& tag) const;
    // 1: an attribute was read; 0: none here; -1: the tag cannot be read at all.
    int ParseAttribute(size_t& pos, ChatHtmlAttribute& attribute) const;

    // The first position at or after `from` that holds `c` (n_ when none). The answer is kept, so
    // a fragment full of '&' or '<' is still read in time linear in its length.
    size_t NextOf(char16_t c, size_t from, size_t& cache) const;
    size_t NextClose(size_t from) const;

    ChatHtmlSink& sink_;
    void* cookie_;
    const char16_t* in_ = nullptr;
    size_t n_ = 0;
    mutable size_t nextSemicolon_ = 0;
    mutable size_t nextGreater_ = 0;
    mutable size_t nextSlashGreater_ = 0;
};

bool IsChatSpace(char16_t c);

}  // namespace Selvane
