/*
 * Splits HTML text into characters, begin tags with attributes, and end tags, and hands them to
 * handlers in source order. Run pulls decoded bytes from NextChar; a '<' that did not come from an
 * entity makes ReadTagText collect the tag and ProcessTag act on it. A comment that names an
 * include puts the current input on a stack and switches to the included text, which flows through
 * the same loop until RawByte returns to the text around it. The preformatted, raw-text and
 * last-space flags carry over from step to step, across include borders too.
 */
#include "vantro/parse/HtmlTokenizer.h"

#include <cstring>

#include "vantro/text/HtmlText.h"
#include "vantro/parse/HtmlParserTables.h"

namespace {

bool IsBlank(unsigned char c)
{
    return HtmlIsBlank(c);
}

// Cells, rows, tables and headings: no space is kept after their tags.
bool IsBlockTag(int id)
{
    // The range test relies on H1 to H6 standing next to each other in the HtmlTag enumeration.
    return id == HtmlTag::Td || id == HtmlTag::Tr || id == HtmlTag::Th || id == HtmlTag::Table ||
           (id >= HtmlTag::H1 && id <= HtmlTag::H6);
}

bool IsFieldTag(int id)
{
    return id == HtmlTag::Input || id == HtmlTag::Select || id == HtmlTag::TextArea;
}

// The low 8 bits of the decimal number the text spells, read as the C library's atoi reads it,
// without its overflow.
unsigned char NumericEntity(const char* text, size_t length)
{
    size_t i = 0;
    while (i < length && IsBlank(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps, and the low 8 bits stay right even then. "321" gives 321 - 256 =
    // 65, "-1" gives 255, and "x41" has no leading digit and gives 0, which NextChar drops.
    uint32_t value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<unsigned char>(value & 0xFF);
}

// Both pieces are read as markup like any other input, so the message appears as a bold paragraph.
const char kIncludeFailedBegin[] = "<p><b><code>could not load include file '";
const char kIncludeFailedEnd[] = "'</code></b></p>";

}  // namespace

HtmlTokenizer::HtmlTokenizer(const char* text, uint32_t length, HtmlIncludeLoader* includes) : includes_(includes)
{
    // The text is not copied and has to outlive Run. A null text makes an empty input, whatever
    // the length.
    input_.position = text;
    input_.end = text ? text + length : text;
}

HtmlTokenizer::~HtmlTokenizer() = default;

void HtmlTokenizer::OnBeginTag(int, const HtmlAttributeList&) {}

void HtmlTokenizer::OnEndTag(int) {}

void HtmlTokenizer::OnChar(char) {}

void HtmlTokenizer::OnEndOfInput() {}

bool HtmlTokenizer::RawByte(unsigned char* byte)
{
    // This has to be a loop: an included text may be empty, and several nested ones may end at the
    // same place.
    while (input_.position == input_.end) {
        if (includeStack_.empty())
            return false;
        PopInput();
    }
    *byte = static_cast<unsigned char>(*input_.position++);
    return true;
}

void HtmlTokenizer::PopInput()
{
    // The move also frees the included text that has just ended, because its owner is replaced.
    input_ = std::move(includeStack_.back());
    includeStack_.pop_back();
}

bool HtmlTokenizer::NextChar(unsigned char* byte)
{
    for (;;) {
        fromEntity_ = false;
        unsigned char c = 0;
        if (!RawByte(&c))
            return false;
        // Tested before entities are decoded, so a CR written as "&#13;" still gets through.
        if (c == '\r' && !preformatted_)
            continue;
        if (c == '&') {
            const char* afterAmpersand = input_.position;
            unsigned char decoded = 0;
            if (ReadEntity(&decoded)) {
                c = decoded;
                fromEntity_ = true;
            } else {
                // The '&' itself becomes text, and the bytes after it are read again as ordinary
                // characters.
                input_.position = afterAmpersand;
            }
        }
        // A zero byte (from "&#0;" or an included resource) would cut every text it lands in.
        if (c == 0)
            continue;
        if (!preformatted_ && (c == '\t' || c == '\n'))
            c = ' ';
        *byte = c;
        return true;
    }
}

bool HtmlTokenizer::ReadEntity(unsigned char* byte)
{
    // The name never reaches into the including text, so a failed entity can go back to the '&'.
    char name[16];
    size_t length = 0;
    while (input_.position != input_.end) {
        unsigned char c = static_cast<unsigned char>(*input_.position++);
        if (c == '\r' && !preformatted_)
            continue;
        if (!preformatted_ && (c == '\t' || c == '\n'))
            c = ' ';
        // The byte that ends the name is consumed with the entity. The end of the current input
        // ends a name as well.
        if (c == ';' || c == '&' || c == ' ')
            break;
        // At most 15 characters fit; a sixteenth makes the entity fail.
        if (length + 1 >= sizeof(name))
            return false;
        name[length++] = static_cast<char>(c);
    }
    if (length > 0 && name[0] == '#') {
        *byte = NumericEntity(name + 1, length - 1);
        return true;
    }
    return LookupEntity(std::string_view(name, length), byte);
}

void HtmlTokenizer::EmitChar(unsigned char byte)
{
    if (preformatted_) {
        OnChar(static_cast<char>(byte));
        return;
    }
    // A run of spaces reaches OnChar as one. Preformatted text returns above and leaves the flag
    // as it was.
    if (byte == ' ') {
        if (lastWasSpace_)
            return;
        lastWasSpace_ = true;
    } else {
        lastWasSpace_ = false;
    }
    OnChar(static_cast<char>(byte));
}

bool HtmlTokenizer::Run()
{
    unsigned char c = 0;
    while (NextChar(&c)) {
        if (c != '<' || fromEntity_) {
            EmitChar(c);
            continue;
        }
        ReadTagText();
        // A false result drops the blanks behind the tag, but only within the current input. Right
        // after an include that is the new text, so its leading blanks go and those behind the
        // comment remain.
        if (!ProcessTag() && !preformatted_) {
            while (input_.position != input_.end && IsBlank(static_cast<unsigned char>(*input_.position)))
                ++input_.position;
        }
    }
    OnEndOfInput();
    return true;
}

void HtmlTokenizer::ReadTagText()
{
    // Raw bytes: no entities, no CR dropping; zero bytes are left out.
    tagText_.clear();
    // RawByte may leave an included text here, so a tag can begin in it and end in the text around
    // it. If all input ends first, the tag is processed with what was collected.
    unsigned char c = 0;
    if (!RawByte(&c))
        return;
    if (c == '!') {
        // A declaration or comment ends at the first '>' outside "--" ... "--".
        tagText_ += '!';
        // In "<!-- a > b -->" the first pair turns the protection on and the second turns it off,
        // so the collected text is "!-- a > b --".
        bool inDashes = false;
        while (RawByte(&c)) {
            if (c == '-' && input_.position != input_.end && *input_.position == '-') {
                ++input_.position;
                tagText_ += "--";
                inDashes = !inDashes;
                continue;
            }
            if (c == '>' && !inDashes)
                return;
            if (c != 0)
                tagText_ += static_cast<char>(c);
        }
        return;
    }
    // Brackets nest; quotes do not protect them.
    int depth = 1;
    for (;;) {
        // "<a <b> c>" is collected as "a <b> c": inner brackets are stored, the outer closing one
        // is not.
        if (c == '<') {
            ++depth;
        } else if (c == '>' && --depth == 0) {
            return;
        }
        if (c != 0)
            tagText_ += static_cast<char>(c);
        if (!RawByte(&c))
            return;
    }
}

bool HtmlTokenizer::ProcessTag()
{
    const char* p = tagText_.data();
    const char* const e = p + tagText_.size();
    while (p < e && IsBlank(static_cast<unsigned char>(*p)))
        ++p;
    bool endTag = false;
    if (p < e && *p == '/') {
        endTag = true;
        ++p;
        while (p < e && IsBlank(static_cast<unsigned char>(*p)))
            ++p;
    }
    const char* name = p;
    while (p < e && !IsBlank(static_cast<unsigned char>(*p)))
        ++p;
    const int id = LookupTagId(std::string_view(name, static_cast<size_t>(p - name)));
    while (p < e && IsBlank(static_cast<unsigned char>(*p)))
        ++p;

    // Comments take this branch, ahead of the raw-text test, so an include inside a text area is
    // carried out too.
    if (id == HtmlTag::Unknown) {
        if (tagText_.size() >= 4 && tagText_.compare(0, 3, "!--") == 0) {
            // Leaves out the leading "!--" and a trailing "--": "!--x--" has 6 bytes, and 6 - 3 -
            // 2 = 1 leaves "x".
            size_t length = tagText_.size() - 3;
            if (length > 2 && tagText_.compare(tagText_.size() - 2, 2, "--") == 0)
                length -= 2;
            OnComment(tagText_.data() + 3, static_cast<uint32_t>(length));
        }
        return false;
    }
    if (rawText_ && !endTag && id != HtmlTag::TextArea) {
        // Inside a text area a tag is text, except its own end.
        OnChar('<');
        for (char byte : tagText_)
            OnChar(byte);
        OnChar('>');
        return false;
    }
    if (endTag) {
        OnEndTag(id);
        if (id == HtmlTag::Pre)
            preformatted_ = false;
        if (id == HtmlTag::TextArea)
            preformatted_ = rawText_ = false;
        // True keeps the blanks behind an inline end tag, so the words in "<b>a</b> b" stay apart.
        return !IsBlockTag(id);
    }
    if (id == HtmlTag::TextArea) {
        rawText_ = preformatted_ = true;
        lastWasSpace_ = false;
    }
    ParseAttributes(p, e);
    OnBeginTag(id, attributes_);
    if (id == HtmlTag::Pre)
        preformatted_ = true;
    // A field leaves the flag alone and keeps the blanks behind it, so "a <input> b" passes on
    // only the space before the field.
    if (!IsBlockTag(id) && !IsFieldTag(id))
        lastWasSpace_ = false;
    return IsFieldTag(id);
}

void HtmlTokenizer::ParseAttributes(const char* p, const char* e)
{
    attributes_.Clear();
    while (p < e) {
        while (p < e && IsBlank(static_cast<unsigned char>(*p)))
            ++p;
        const char* name = p;
        while (p < e && *p != '=' && !IsBlank(static_cast<unsigned char>(*p)))
            ++p;
        const size_t nameLength = static_cast<size_t>(p - name);
        while (p < e && IsBlank(static_cast<unsigned char>(*p)))
            ++p;
        // An attribute without '=', such as nowrap, gets length 0 and a pointer that is not null.
        // Values point into tagText_ and have no zero at their end; the next ReadTagText
        // overwrites them.
        const char* value = p;
        size_t valueLength = 0;
        if (p < e && *p == '=') {
            ++p;
            while (p < e && IsBlank(static_cast<unsigned char>(*p)))
                ++p;
            if (p < e && (*p == '"' || *p == '\'')) {
                const char quote = *p++;
                value = p;
                // An unclosed quote takes the rest of the tag.
                while (p < e && *p != quote)
                    ++p;
                valueLength = static_cast<size_t>(p - value);
                if (p < e)
                    ++p;
            } else {
                value = p;
                // Only a space ends an unquoted value; a TAB or line break does not.
                while (p < e && *p != ' ')
                    ++p;
                valueLength = static_cast<size_t>(p - value);
            }
        }
        // White space left after the last value makes no entry.
        if (nameLength == 0)
            continue;
        attributes_.Add(HtmlAttribute{LookupAttributeId(std::string_view(name, nameLength)), value,
                                      static_cast<uint32_t>(valueLength)});
    }
}

void HtmlTokenizer::OnComment(const char* text, uint32_t length)
{
    const std::string_view comment(text, length);
    // Only the first "virtual" is tried, in lower case, and the word before it is not checked. The
    // comment text #include virtual="head.htm" leads to Include("head.htm").
    const size_t at = comment.find("virtual");
    if (at == std::string_view::npos)
        return;
    size_t i = at + 7;
    while (i < comment.size() && IsBlank(static_cast<unsigned char>(comment[i])))
        ++i;
    if (i >= comment.size() || comment[i] != '=')
        return;
    ++i;
    while (i < comment.size() && IsBlank(static_cast<unsigned char>(comment[i])))
        ++i;
    if (i >= comment.size() || comment[i] != '"')
        return;
    ++i;
    const size_t close = comment.find('"', i);
    if (close == std::string_view::npos)
        return;
    HtmlString name(comment.data() + i, static_cast<uint32_t>(close - i));
    name.Trim();
    Include(std::string(name.Text(), name.Length()));
}

bool HtmlTokenizer::IsSafeIncludeName(std::string_view name)
{
    return HtmlIsSafeRelativePath(name);
}

void HtmlTokenizer::Include(const std::string& name)
{
    auto text = std::make_unique<HtmlString>();
    bool loaded = false;
    // The depth limit stops a text that includes itself, and the count bounds the whole run.
    // Failed attempts count as well, and without a loader each include fails.
    if (includeStack_.size() < kMaxIncludeDepth && includesRead_ < kMaxIncludes && includes_) {
        ++includesRead_;
        if (name.size() >= 4 && HtmlCompareNoCaseBytes(name.c_str(), "RES:", 4) == 0)
            loaded = includes_->LoadResource(name.c_str() + 4, *text);
        else if (IsSafeIncludeName(name))
            loaded = includes_->LoadFile(name.c_str(), *text);
    }
    if (!loaded) {
        // The failure shows in the document.
        text->Assign(kIncludeFailedBegin);
        text->AppendBytes(name.data(), static_cast<uint32_t>(name.size()));
        text->AppendText(kIncludeFailedEnd);
    }
    // The saved position is already behind the comment, so reading resumes there later.
    includeStack_.push_back(std::move(input_));
    input_ = Input();
    input_.position = text->Text();
    input_.end = text->Text() + text->Length();
    // Moved last, because text is null afterwards. The string stays at its heap address while
    // Inputs move on and off the stack, which keeps position and end valid.
    input_.owned = std::move(text);
}
