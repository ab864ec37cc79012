// Turns one HTML text (narrow bytes, GBK or any single-byte text, never converted) into events:
// text bytes, begin tags with their attributes, end tags and comments. Every byte it acts on lies
// below 0x40, where GBK has no trail bytes, so double-byte characters pass through unchanged.
// The document builder derives from it and overrides the events. A comment that names another
// text ("#include virtual=...") reads it through the document's HtmlIncludeLoader and continues
// there, then resumes after the comment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlString.h"

// One attribute of a begin tag: its id (0 when the name is not in the attribute table) and its
// value, a view into the tag text that stays valid during the begin-tag event only.
struct HtmlAttribute {
    int id;
    const char* value;
    uint32_t length;

    std::string_view Value() const { return std::string_view(value, length); }
};

// The attributes of one tag in source order; duplicates stay.
class HtmlAttributeList {
public:
    size_t Count() const { return items_.size(); }
    const HtmlAttribute& operator[](size_t index) const { return items_[index]; }
    std::vector<HtmlAttribute>::const_iterator begin() const { return items_.begin(); }
    std::vector<HtmlAttribute>::const_iterator end() const { return items_.end(); }
    void Add(const HtmlAttribute& attribute) { items_.push_back(attribute); }
    void Clear() { items_.clear(); }

private:
    std::vector<HtmlAttribute> items_;
};

// Where included texts come from; the document supplies it. Both calls fill `text` and answer
// true, or answer false when there is no such text.
class HtmlIncludeLoader {
public:
    // A resource of the document's module: the name after "RES:".
    virtual bool LoadResource(const char* name, HtmlString& text) = 0;
    // A file below the document's base folder. The tokenizer passes only relative paths without a
    // drive, a colon or a ".." component; the loader resolves them against the base folder only.
    virtual bool LoadFile(const char* relativePath, HtmlString& text) = 0;

protected:
    ~HtmlIncludeLoader() = default;
};

class HtmlTokenizer {
public:
    // Nested includes deeper than this show the failure text instead, so a text that includes
    // itself ends.
    static constexpr size_t kMaxIncludeDepth = 8;
    // Includes read for one document in all; later ones show the failure text, so a text that
    // includes itself several times over cannot multiply the document beyond measure.
    static constexpr size_t kMaxIncludes = 64;

    // The text is read, not copied: it must outlive Run. The byte at text + length need not be
    // readable. Without a loader every include fails.
    HtmlTokenizer(const char* text, uint32_t length, HtmlIncludeLoader* includes = nullptr);
    virtual ~HtmlTokenizer();
    HtmlTokenizer(const HtmlTokenizer&) = delete;
    HtmlTokenizer& operator=(const HtmlTokenizer&) = delete;

    // Reads the whole input, raising the events, then OnEndOfInput. Always true.
    bool Run();

    // PRE mode: between a begin and an end tag of pre/xmp, and inside TEXTAREA.
    bool IsPreformatted() const { return preformatted_; }

    // A file name the include directive may read: relative, inside the base folder.
    static bool IsSafeIncludeName(std::string_view name);

protected:
    virtual void OnBeginTag(int tagId, const HtmlAttributeList& attributes);
    virtual void OnEndTag(int tagId);
    // The include directive; other comments are ignored.
    virtual void OnComment(const char* text, uint32_t length);
    virtual void OnChar(char byte);
    virtual void OnEndOfInput();

private:
    struct Input {
        const char* position = nullptr;
        const char* end = nullptr;
        // The included text that position reads, freed when it is used up.
        std::unique_ptr<HtmlString> owned;
    };

    // The next byte of the input as it is, going back to the including text at the end of an
    // included one; false when the input is over.
    bool RawByte(unsigned char* byte);
    // The next text byte: CR dropped and TAB/LF made spaces outside PRE, entities decoded, zero
    // bytes dropped.
    bool NextChar(unsigned char* byte);
    bool ReadEntity(unsigned char* byte);
    void EmitChar(unsigned char byte);
    void ReadTagText();
    bool ProcessTag();
    void ParseAttributes(const char* begin, const char* end);
    void Include(const std::string& name);
    void PopInput();

    Input input_;
    std::vector<Input> includeStack_;
    HtmlIncludeLoader* includes_;
    size_t includesRead_ = 0;
    bool lastWasSpace_ = false;
    bool fromEntity_ = false;
    bool preformatted_ = false;
    bool rawText_ = false;
    std::string tagText_;
    HtmlAttributeList attributes_;
};
