/*
 * Builds the content tree from the tokenizer's events. Parse sets up the base format and the root
 * flow, then Run drives the handlers. Characters collect in pending_ until FlushText turns them
 * into a text element with the format on top of the stack, so a handler that changes the format
 * flushes first. Formats and flows have separate stacks: PushFormat and PopFormat govern the look
 * of text, EnterFlow and LeaveFlow decide which flow receives new paragraphs.
 */
#include "vantro/document/HtmlParser.h"

#include <cstring>

#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlStream.h"
#include "vantro/paint/HtmlTextFile.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlStyleParsers.h"
#include "vantro/parse/HtmlColorTables.h"

// The name need not be terminated; it is cut to 31 bytes so that the terminator always fits.
void HtmlTextFormat::SetFace(const char* name, size_t length)
{
    if (length > sizeof(face) - 1)
        length = sizeof(face) - 1;
    std::memcpy(face, name, length);
    face[length] = 0;
}

// The parser passes itself to the tokenizer as the loader of includes, which brings them to
// LoadResource and LoadFile. The defaults are held by reference and must outlive the parser.
HtmlParser::HtmlParser(const char* text, uint32_t length, HMODULE resourceModule, const char* baseFolder,
                       const HtmlDefaults& defaults)
    : HtmlTokenizer(text, length, this),
      resourceModule_(resourceModule),
      baseFolder_(baseFolder),
      hasBaseFolder_(baseFolder && baseFolder[0]),
      defaults_(defaults)
{
}

HtmlParser::~HtmlParser()
{
    Reset();
}

// Elements belong to the tree, so only the pointers to them are dropped here. The format stack is
// left empty, and Format() must not be called until Parse has pushed the base level.
void HtmlParser::Reset()
{
    formats_.clear();
    containers_.clear();
    tables_.clear();
    cellFlags_.clear();
    lists_.clear();
    defLists_.clear();
    forms_.clear();
    link_ = nullptr;
    textArea_ = nullptr;
    select_ = nullptr;
}

HtmlContent* HtmlParser::Parse(HtmlContent* target)
{
    Reset();
    BuildParserTables();
    BuildColorTables();
    // The base level holds the document's defaults; PopFormat never removes it.
    auto first = std::make_unique<HtmlTextFormat>();
    first->colourGiven = true;
    first->colour = defaults_.textColor;
    first->SetFace(defaults_.faceName.Text(), defaults_.faceName.Length());
    first->size = defaults_.fontSize;
    first->alignment = 1;
    formats_.push_back(std::move(first));
    // An append goes on in the target's current paragraph, so only a new root starts one of its
    // own.
    if (target) {
        root_ = current_ = target;
    } else {
        root_ = current_ = new HtmlContent(defaults_);
        StartParagraph(defaults_.paraSpaceBefore, defaults_.paraSpaceAfter, 1);
    }
    Run();
    HtmlContent* root = root_;
    Reset();
    return root;
}

void HtmlParser::OnChar(char byte)
{
    // A tab becomes eight spaces wherever it stands; it does not align to a column.
    if (byte == '\t')
        pending_.AppendBytes("        ", 8);
    else
        pending_.AppendChar(byte);
}

void HtmlParser::OnEndOfInput()
{
    FlushText();
}

#ifdef _WIN32
static constexpr char kSeparator = '\\';
#else
static constexpr char kSeparator = '/';
#endif

bool HtmlParser::LoadFile(const char* relativePath, HtmlString& text)
{
    // Relative names are read below the document's own folder only, never the current one.
    if (!hasBaseFolder_)
        return false;
    HtmlString path(baseFolder_);
    // The base folder is known not to be empty here, so there is a last character to look at.
    const char last = path.Text()[path.Length() - 1];
    if (last != '\\' && last != '/')
        path.AppendChar(kSeparator);
    path.AppendText(relativePath);
    // UTF-16 files are read as UTF-8, like a loaded document.
    return LoadTextFile(path.Text(), text);
}

// The style is interned in the current flow, the same one that FlushText adds its element to, so
// no change of flow may come between the two.
HtmlFontStyle* HtmlParser::InternFormatStyle()
{
    const HtmlTextFormat& f = Format();
    HtmlFontStyle style;
    style.face.Assign(f.face);
    style.size = f.size;
    style.weight = f.bold ? 700 : 400;
    style.underline = f.underline;
    style.italic = f.italic;
    style.strikeOut = f.strikeOut;
    style.subscript = f.subscript;
    style.superscript = f.superscript;
    style.fixedPitch = f.fixedPitch;
    return current_->InternFontStyle(style);
}

// Must run before the format or flow changes, or the waiting text takes on the new state: in
// "a<b>b</b>" the start tag flushes "a" at weight 400 and the end tag flushes "b" at 700. With
// nothing pending it does nothing, so an extra call costs nothing.
void HtmlParser::FlushText()
{
    if (pending_.IsEmpty())
        return;
    const HtmlTextFormat& f = Format();
    auto* element = new HtmlTextElement(pending_, InternFormatStyle(), f.colourGiven ? 1 : 0, f.colour,
                                        f.backgroundGiven, f.background, IsPreformatted());
    if (!f.title.IsEmpty())
        element->title = f.title;
    AddElement(element);
    pending_.Clear();
}

void HtmlParser::AddElement(HtmlElement* element)
{
    // A link element is not itself put inside the open link.
    if (!element->isLink)
        element->linkElement = link_;
    // A flow just entered may have no paragraph yet; it gets one without spacing.
    if (!current_->CurrentParagraph())
        current_->AppendParagraph(new HtmlParagraph(0, 0, 1));
    current_->CurrentParagraph()->AddElement(element);
}

void HtmlParser::PushFormat()
{
    // The new level is a copy of the top one, so nested tags add to what surrounds them.
    formats_.push_back(std::make_unique<HtmlTextFormat>(Format()));
}

void HtmlParser::PopFormat()
{
    // Stray end tags cannot remove the base level. Levels do not record which tag pushed them, so
    // each push needs exactly one pop.
    if (formats_.size() >= 2)
        formats_.pop_back();
}

// A blank paragraph is reused with the new settings, so "</p><p>" leaves one paragraph and not an
// empty one in between. Pending text has to be flushed first, or it ends up in the new paragraph.
void HtmlParser::StartParagraph(int32_t before, int32_t after, int32_t alignment)
{
    HtmlParagraph* paragraph = current_->CurrentParagraph();
    if (paragraph && paragraph->IsBlank())
        paragraph->Reset(before, after, alignment);
    else
        current_->AppendParagraph(new HtmlParagraph(before, after, alignment));
}

void HtmlParser::EnterFlow(HtmlContent* flow)
{
    // Past the deepest nesting the new flow stays empty and its content goes on in the flow
    // that is current, so laying out and destroying the tree never recurse without bound; the
    // stack still records the entry, so its leave finds the same flow again.
    containers_.push_back(current_);
    // The size is tested after the push, so the 48th entry still switches flows and the 49th does
    // not.
    if (containers_.size() <= kMaxFlowDepth)
        current_ = flow;
}

// Restores the flow that was current at the matching EnterFlow; with no entry left, the current
// flow stays.
void HtmlParser::LeaveFlow()
{
    if (!containers_.empty()) {
        current_ = containers_.back();
        containers_.pop_back();
    }
}

HtmlPicture* HtmlParser::KeepPicture(HtmlPicture* picture)
{
    // Under the empty key, which no picture element looks up: released with the root flow.
    if (picture)
        root_->AddPicture("", picture);
    return picture;
}

// Tags that only change the look of text follow one order: flush, push a level, edit it. The
// matching case in OnEndTag flushes and pops.
void HtmlParser::OnBeginTag(int tag, const HtmlAttributeList& a)
{
    switch (tag) {
    case HtmlTag::Body: BeginBody(a); break;
    case HtmlTag::Font: BeginFont(a); break;
    case HtmlTag::Bold:
        FlushText();
        PushFormat();
        Format().bold = 1;
        break;
    case HtmlTag::Underline:
        FlushText();
        PushFormat();
        Format().underline = 1;
        break;
    case HtmlTag::Italic:
    case HtmlTag::Var:
    case HtmlTag::Dfn:
        FlushText();
        PushFormat();
        Format().italic = 1;
        break;
    case HtmlTag::Strike:
        FlushText();
        PushFormat();
        Format().strikeOut = 1;
        break;
    case HtmlTag::Img: BeginImage(a); break;
    case HtmlTag::Td: BeginCell(a); break;
    case HtmlTag::Th:
        // The centred level is pushed only if a cell was opened, so a refused cell leaves the
        // stack as it was.
        if (BeginCell(a)) {
            PushFormat();
            Format().alignment = 2;
            Format().centreCount += 1;
        }
        break;
    case HtmlTag::Tr:
    case HtmlTag::THead: BeginRow(a); break;
    case HtmlTag::Table:
        PushFormat();
        BeginTable(a);
        break;
    case HtmlTag::Hr: BeginRule(a); break;
    case HtmlTag::P:
    case HtmlTag::Div: BeginParagraph(a); break;
    case HtmlTag::Br: AddBreak(&a); break;
    case HtmlTag::A: BeginLink(a); break;
    case HtmlTag::H1:
    case HtmlTag::H2:
    case HtmlTag::H3:
    case HtmlTag::H4:
    case HtmlTag::H5:
    // Relies on the six heading ids being consecutive: H3 gives level 3.
    case HtmlTag::H6: BeginHeading(tag - HtmlTag::H1 + 1, a); break;
    case HtmlTag::Li: BeginListItem(a); break;
    case HtmlTag::Ol: BeginList(true, &a); break;
    case HtmlTag::Ul: BeginList(false, &a); break;
    case HtmlTag::Blockquote: BeginQuote(false); break;
    case HtmlTag::Address: BeginQuote(true); break;
    case HtmlTag::Center:
        PushFormat();
        Format().alignment = 2;
        Format().centreCount += 1;
        BeginParagraph(a);
        break;
    case HtmlTag::Pre:
        FlushText();
        PushFormat();
        StartParagraph(0, 0, Format().alignment);
        // Only the face changes here; whether the text counts as preformatted is asked of
        // IsPreformatted() at the flush.
        Format().SetFace(defaults_.fixedFaceName.Text(), defaults_.fixedFaceName.Length());
        break;
    case HtmlTag::Code:
    case HtmlTag::Kbd:
    case HtmlTag::Samp:
    case HtmlTag::Tt:
        FlushText();
        PushFormat();
        Format().fixedPitch = 1;
        Format().SetFace(defaults_.fixedFaceName.Text(), defaults_.fixedFaceName.Length());
        break;
    case HtmlTag::Meta: BeginMeta(a); break;
    case HtmlTag::Sub:
    case HtmlTag::Sup: {
        FlushText();
        PushFormat();
        HtmlTextFormat& f = Format();
        // A size index goes down by one but not below 1. Point sizes are negative and lose a
        // third: -12 becomes -8.
        f.size = f.size > 1 ? f.size - 1 : f.size - f.size / 3;
        if (tag == HtmlTag::Sub)
            f.subscript += 1;
        else
            f.superscript += 1;
        break;
    }
    case HtmlTag::Form: BeginForm(a); break;
    case HtmlTag::Input: BeginInput(a); break;
    case HtmlTag::Select: BeginSelect(&a); break;
    case HtmlTag::TextArea: BeginTextArea(a); break;
    case HtmlTag::Option: BeginOption(a); break;
    case HtmlTag::Dl: BeginDefList(); break;
    case HtmlTag::Dt: BeginDefItem(1); break;
    case HtmlTag::Dd: BeginDefItem(0); break;
    case HtmlTag::Control: BeginControl(a); break;
    case HtmlTag::Span:
        FlushText();
        PushFormat();
        for (const HtmlAttribute& attribute : a) {
            if (attribute.id == HtmlAttr::Style)
                ApplyInlineStyle(ParseInlineStyle(attribute.Value()));
        }
        break;
    case HtmlTag::Acronym:
        FlushText();
        PushFormat();
        // Text elements flushed while this level is on top carry the title.
        for (const HtmlAttribute& attribute : a) {
            if (attribute.id == HtmlAttr::Title)
                Format().title.AssignBytes(attribute.value, attribute.length);
        }
        break;
    case HtmlTag::Big: {
        FlushText();
        PushFormat();
        HtmlTextFormat& f = Format();
        // An index rises by one up to 7. A negative size is in points, so taking off 2 enlarges
        // it: -12 becomes -14.
        f.size = f.size > 0 ? (f.size < 7 ? f.size + 1 : 7) : f.size - 2;
        break;
    }
    case HtmlTag::Small: {
        FlushText();
        PushFormat();
        HtmlTextFormat& f = Format();
        // The reverse of the step for big: an index stops at 1, and -12 points becomes -10.
        f.size = f.size > 0 ? (f.size > 1 ? f.size - 1 : 1) : f.size + 2;
        break;
    }
    default:
        // title, head, html, style, !doctype, script, LABEL, OPTGROUP, FIELDSET, LEGEND: nothing.
        break;
    }
}

void HtmlParser::OnEndTag(int tag)
{
    switch (tag) {
    case HtmlTag::Font:
    case HtmlTag::Bold:
    case HtmlTag::Underline:
    case HtmlTag::Italic:
    case HtmlTag::Strike:
    case HtmlTag::Code:
    case HtmlTag::Kbd:
    case HtmlTag::Samp:
    case HtmlTag::Sub:
    case HtmlTag::Sup:
    case HtmlTag::Tt:
    case HtmlTag::Var:
    case HtmlTag::Dfn:
    case HtmlTag::Span:
    case HtmlTag::Acronym:
    case HtmlTag::Big:
    case HtmlTag::Small:
        // Flushing before the pop gives the text inside the tag its own format; the other order
        // would give it the outer one.
        FlushText();
        PopFormat();
        break;
    case HtmlTag::Td:
    case HtmlTag::Th:
        // A stray end of a cell leaves no flow that is not a cell.
        if (CellOpen())
            EndCell();
        break;
    case HtmlTag::Tr:
    case HtmlTag::THead: EndRow(); break;
    case HtmlTag::Table: EndTable(); break;
    case HtmlTag::P:
    case HtmlTag::Div:
        FlushText();
        StartParagraph(0, 0, Format().alignment);
        break;
    // An end tag for a line break makes a break as well, without attributes.
    case HtmlTag::Br: AddBreak(nullptr); break;
    case HtmlTag::A: EndLink(); break;
    case HtmlTag::H1:
    case HtmlTag::H2:
    case HtmlTag::H3:
    case HtmlTag::H4:
    case HtmlTag::H5:
    case HtmlTag::H6:
    case HtmlTag::Pre:
        FlushText();
        PopFormat();
        // The alignment is read after the pop, so the next paragraph takes that of the surrounding
        // text and not of the heading.
        StartParagraph(0, 0, Format().alignment);
        break;
    case HtmlTag::Ol:
    case HtmlTag::Ul: EndList(); break;
    case HtmlTag::Blockquote: EndQuote(false); break;
    case HtmlTag::Address: EndQuote(true); break;
    case HtmlTag::Title:
        // The collected text becomes the root's title instead of being flushed, which keeps it out
        // of the page.
        root_->title = pending_;
        pending_.Clear();
        break;
    case HtmlTag::Center:
        FlushText();
        PopFormat();
        if (Format().centreCount > 0)
            Format().centreCount -= 1;
        StartParagraph(0, 0, Format().alignment);
        break;
    // Drops the style sheet's text, which would otherwise be flushed as visible text.
    case HtmlTag::Style: pending_ = HtmlString(); break;
    case HtmlTag::Form: EndForm(); break;
    case HtmlTag::Select: select_ = nullptr; break;
    case HtmlTag::TextArea: EndTextArea(); break;
    case HtmlTag::Option: EndOption(); break;
    case HtmlTag::Dl: EndDefList(); break;
    // Other end tags flush nothing, so text before and after them can join in one element.
    default: break;
    }
}
