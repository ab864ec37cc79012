/*
 * Breaks a run of text into pieces and places each as a text box at the pen. Layout selects the
 * run's font, then either splits preformatted text at its line ends or lets FitText find how much
 * fits on the rest of the line. Each piece goes through AddBox, and the pen is moved on by Layout
 * itself. The boxes hold a reference to the font record from construction to destruction.
 */
#include "vantro/document/HtmlTextElement.h"

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/text/HtmlText.h"

HtmlTextElement::HtmlTextElement(const HtmlString& value, HtmlFontStyle* style, int given, COLORREF colour,
                                 bool background, COLORREF backColour, bool pre)
    : text(value),
      font(style),
      colourGiven(given),
      textColour(colour),
      preformatted(pre),
      hasBackground(background),
      backgroundColour(backColour)
{
}

bool HtmlTextElement::IsBlank() const
{
    return text.Length() == 1 && text.Text()[0] == ' ';
}

// Places the bytes from begin up to but not including end. The pen is read but not advanced here.
void HtmlTextElement::AddBox(HtmlLayoutContext& c, HtmlFontRecord* record, const char* begin, const char* end,
                             int width, int height, int ascent)
{
    auto* box = new HtmlTextBox(c.document, begin, static_cast<int>(end - begin), record, *this);
    c.AddBox(box);
    RECT r = {c.penX, c.y, c.penX + width, c.y + height};
    box->SetRect(r);
    c.SetAscent(ascent);
}

void HtmlTextElement::Layout(HtmlLayoutContext& c)
{
    HtmlFontRecord* record = c.GetFontRecord(*font);
    // Has to come before the measuring calls, which work in the selected font.
    c.dc.SelectFont(*record);
    const int ascent = c.dc.Ascent();
    const char* p = text.Text();
    const char* const end = p + text.Length();

    if (preformatted) {
        const char* start = p;
        for (const char* q = p;; ++q) {
            // The end of the run reads as 0, so the last line is placed by the same code as the
            // others: "ab\r\ncd" gives a box for "ab", a new line and a box for "cd".
            const char ch = q < end ? *q : 0;
            if (ch != 0 && ch != '\r' && ch != '\n')
                continue;
            const int width = c.dc.TextWidth(start, static_cast<int>(q - start));
            AddBox(c, record, start, q, width, ascent, ascent);
            c.penX += width;
            if (ch == 0)
                return;
            if (ch == '\r' && q + 1 < end && q[1] == '\n') {
                ++q;
                c.NewLine(true);
            }
            start = q + 1;
        }
    }

    // With an ascent of 12, superscript 1 gives 16 and subscript 1 gives 8. Superscript wins when
    // both are set.
    int boxAscent = ascent;
    if (font->superscript > 0)
        boxAscent = ascent + (ascent * font->superscript) / 3;
    else if (font->subscript > 0)
        boxAscent = ascent - (ascent * font->subscript) / 3;

    const char* s = p;
    const char* cursor = p;
    int result[2] = {0, 0};
    for (;;) {
        const bool all = c.dc.FitText(c.lineRight - c.penX, cursor, result, c.penX == c.lineLeft);
        if (all || cursor >= end)
            break;
        // A piece that starts the line or stops at a blank is placed here. Otherwise the break
        // would split a word that could go down whole, so cursor returns to s and the piece is
        // tried again on the next line.
        if (cursor > s && (c.penX == c.lineLeft || HtmlIsBlank(static_cast<unsigned char>(*cursor)))) {
            AddBox(c, record, s, cursor, result[0], result[1], boxAscent);
        } else {
            cursor = s;
        }
        c.NewLine(true);
        // Blanks at the break are dropped, so the next line does not start with them; if nothing
        // else is left, no box is made for it.
        while (cursor < end && HtmlIsBlank(static_cast<unsigned char>(*cursor)))
            ++cursor;
        s = cursor;
        if (cursor >= end)
            return;
    }
    AddBox(c, record, s, end, result[0], result[1], boxAscent);
    c.penX += result[0];
}

HtmlTextBox::HtmlTextBox(HtmlDocument* doc, const char* bytes, int length, HtmlFontRecord* record,
                         const HtmlTextElement& from)
    : HtmlItemSection(doc, HtmlSectionKind::Text),
      text(bytes, static_cast<uint32_t>(length)),
      font(record),
      colourGiven(from.colourGiven),
      textColour(from.textColour),
      hasBackground(from.hasBackground),
      backgroundColour(from.backgroundColour)
{
    // Paired with the release in the destructor, so the record stays alive as long as the box.
    RetainFontRecord(font);
    SetTransparent(true);
    charset = font ? font->charset : 1;
}

HtmlTextBox::HtmlTextBox(HtmlDocument* doc, const char* bytes, int length, HtmlFontRecord* record, COLORREF colour)
    : HtmlItemSection(doc, HtmlSectionKind::Text),
      text(bytes, static_cast<uint32_t>(length)),
      font(record),
      colourGiven(1),
      textColour(colour),
      hasBackground(false),
      backgroundColour(0)
{
    RetainFontRecord(font);
    SetTransparent(true);
    charset = font ? font->charset : 1;
}

HtmlTextBox::~HtmlTextBox()
{
    ReleaseFontRecord(font);
}
