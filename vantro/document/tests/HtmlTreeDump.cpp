/*
 * Turns a content tree into indented text that tests compare as one string. DumpTree() starts
 * DumpFlow() at depth 0; that writes a line for each paragraph and passes its elements to
 * DumpElement(), which calls DumpFlow() again, deeper, for quotes, list items and table cells. The
 * pieces are appended to one shared string, so the output is in document order. The exact wording,
 * attribute order and spacing are part of the tests' expected strings, so changing them here means
 * changing those too.
 */
#include "vantro/document/tests/HtmlTreeDump.h"

#include <cstdio>

#include "vantro/document/HtmlSelectElement.h"
#include "vantro/document/HtmlTableElement.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlForm.h"
#include "vantro/document/HtmlLinkElement.h"
#include "vantro/document/HtmlListElement.h"
#include "vantro/document/HtmlRuleElement.h"

namespace {

// Indents by two spaces for each level and ends the line, the last one included, so expected
// strings must also end with a newline.
void Line(std::string& out, int depth, const std::string& text)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += text;
    out += '\n';
}

// Uses the stored length, so the text is not cut at an embedded zero. Quotes and line breaks
// inside it are not escaped.
std::string Quote(const HtmlString& s)
{
    return std::string("\"") + std::string(s.Text(), s.Length()) + "\"";
}

// Prints the number as it is stored. In a COLORREF red is the low byte, so pure red prints as
// 0000FF. Sixteen characters hold even a full eight-digit value.
std::string Hex(uint32_t colour)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", colour);
    return buffer;
}

// Only departures from plain text are printed, so an ordinary run shows just its size. Any weight
// other than 400 reads as bold. The face is left out, which keeps the dumps independent of the
// fonts installed.
std::string Style(const HtmlFontStyle& f)
{
    std::string s = " size=" + std::to_string(f.size);
    if (f.weight != 400)
        s += " bold";
    if (f.italic)
        s += " italic";
    if (f.underline)
        s += " underline";
    if (f.strikeOut)
        s += " strike";
    if (f.fixedPitch)
        s += " fixed";
    if (f.subscript)
        s += " sub=" + std::to_string(f.subscript);
    if (f.superscript)
        s += " sup=" + std::to_string(f.superscript);
    return s;
}

// Declared ahead because flows and elements call each other.
void DumpFlow(std::string& out, int depth, const HtmlContent& flow);

// The first cast that succeeds decides the line, so a type derived from another one tested here
// has to come before its base.
void DumpElement(std::string& out, int depth, const HtmlElement& e)
{
    const std::string linked = e.linkElement ? " linked" : "";
    if (auto* t = dynamic_cast<const HtmlTextElement*>(&e)) {
        std::string s = "text " + Quote(t->text) + Style(*t->font);
        // Zero, which is black, is the plain case and is not printed, so text set to black
        // explicitly looks the same as text left alone.
        if (t->textColour != 0)
            s += " colour=" + Hex(t->textColour);
        if (t->preformatted)
            s += " pre";
        if (!t->title.IsEmpty())
            s += " title=" + Quote(t->title);
        Line(out, depth, s + linked);
    } else if (auto* a = dynamic_cast<const HtmlLinkElement*>(&e)) {
        Line(out, depth, "link href=" + Quote(a->href) + (a->name.IsEmpty() ? "" : " name=" + Quote(a->name)));
    } else if (auto* b = dynamic_cast<const HtmlBreakElement*>(&e)) {
        Line(out, depth, "br clear=" + std::to_string(b->clear) + linked);
    } else if (auto* q = dynamic_cast<const HtmlQuoteElement*>(&e)) {
        Line(out, depth, "quote");
        DumpFlow(out, depth + 1, q->body);
    } else if (auto* d = dynamic_cast<const HtmlDefListElement*>(&e)) {
        Line(out, depth, "dl");
        for (auto& item : d->items) {
            Line(out, depth + 1, item->term ? "dt" : "dd");
            DumpFlow(out, depth + 2, *item);
        }
    } else if (auto* l = dynamic_cast<const HtmlListElement*>(&e)) {
        Line(out, depth,
             std::string(l->ordered ? "ol" : "ul") + " marker=" + std::to_string(static_cast<int>(l->marker)));
        for (auto& item : l->items) {
            // A flow that is not an item holds what came before the first li tag, and is marked
            // "lead".
            std::string s = item->isItem ? "li" : "lead";
            // The value is shown only if the item was given one, so a value of 0 differs from
            // none.
            if (item->hasValue)
                s += " value=" + std::to_string(item->value);
            Line(out, depth + 1, s);
            DumpFlow(out, depth + 2, *item);
        }
    } else if (auto* r = dynamic_cast<const HtmlRuleElement*>(&e)) {
        Line(out, depth,
             "hr align=" + std::to_string(r->alignment) + " size=" + std::to_string(r->size) +
                 " width=" + std::to_string(r->width) + (r->noShade ? " noshade" : ""));
    } else if (auto* i = dynamic_cast<const HtmlImageElement*>(&e)) {
        Line(out, depth,
             "img src=" + Quote(i->src) + " id=" + std::to_string(i->id) + " align=" + std::to_string(i->alignment) +
                 linked);
    } else if (auto* tb = dynamic_cast<const HtmlTableElement*>(&e)) {
        Line(out, depth,
             "table align=" + std::to_string(tb->align) + " light=" + Hex(tb->lightColour) +
                 " dark=" + Hex(tb->darkColour));
        for (auto& row : tb->rows) {
            // The set flag decides, not the colour, so a black background prints as 000000 while a
            // missing one prints nothing.
            Line(out, depth + 1,
                 "tr valign=" + std::to_string(row->valign) +
                     (row->background.background.set ? " bg=" + Hex(row->background.background.colour) : ""));
            for (auto& cell : row->cells) {
                // The cell's own background is printed. A cell that took over its row's colour
                // therefore repeats it here.
                Line(out, depth + 2,
                     "td valign=" + std::to_string(cell->valign) +
                         (cell->cellBackground.background.set ? " bg=" + Hex(cell->cellBackground.background.colour)
                                                              : ""));
                DumpFlow(out, depth + 3, *cell);
            }
        }
    } else if (auto* s = dynamic_cast<const HtmlSelectElement*>(&e)) {
        Line(out, depth, "select id=" + std::to_string(s->id) + (s->form ? " form" : ""));
        for (auto& o : s->options)
            Line(out, depth + 1, "option value=" + Quote(o->value) + " text=" + Quote(o->text));
    } else if (auto* in = dynamic_cast<const HtmlInputElement*>(&e)) {
        Line(out, depth,
             "input type=" + std::to_string(in->type) + " id=" + std::to_string(in->id) + " value=" + Quote(in->value) +
                 (in->form ? " form" : ""));
    } else if (auto* c = dynamic_cast<const HtmlControlElement*>(&e)) {
        Line(out, depth, "control id=" + std::to_string(c->id) + " class=" + Quote(c->windowClass));
    } else {
        // An element of any other type still takes a line, so it cannot vanish from a comparison
        // unnoticed.
        Line(out, depth, "element");
    }
}

// A paragraph without elements still prints its heading line, while a flow without paragraphs
// prints nothing.
void DumpFlow(std::string& out, int depth, const HtmlContent& flow)
{
    for (size_t i = 0; i < flow.ParagraphCount(); ++i) {
        const HtmlParagraph& p = *flow.Paragraph(i);
        Line(out, depth,
             "p " + std::to_string(p.spaceBefore) + "/" + std::to_string(p.spaceAfter) +
                 " align=" + std::to_string(p.alignment));
        for (auto& element : p.elements)
            DumpElement(out, depth + 1, *element);
    }
}

}  // namespace

std::string DumpTree(const HtmlContent& flow)
{
    std::string out;
    DumpFlow(out, 0, flow);
    return out;
}
