// The builder's handlers of tables (table, tr, THEAD, td, th) and of forms and their fields
// (FORM, INPUT, TEXTAREA, SELECT, OPTION, control).
#include <cstdlib>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/document/HtmlTableElement.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlParser.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlStyleParsers.h"
#include "vantro/parse/HtmlColorTables.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlForm.h"

namespace {

// The gradient stops, background colour and picture attributes shared by tables, rows and cells.
// False when the attribute is none of them.
template <typename Fetch>
bool ApplyBackground(HtmlBackgroundStyle& bg, const HtmlAttribute& a, COLORREF colourDefault, COLORREF stopDefault,
                     Fetch fetch)
{
    const std::string_view v = a.Value();
    switch (a.id) {
    case HtmlAttr::BgColor: bg.background = {true, ParseHtmlColor(v, colourDefault)}; return true;
    case HtmlAttr::BgColorLeft:
        // With 0xFFFFFFFF as stopDefault, a stop colour that cannot be parsed falls back to the
        // background colour known at this point, so bgcolor has an effect only if it came earlier
        // in the tag. The literal is the value of kStopFromBackground, declared further down, and
        // the two must change together. An RGB COLORREF uses only the low 24 bits, so no such
        // colour collides with it.
        bg.left = {true, ParseHtmlColor(v, stopDefault == 0xFFFFFFFF ? bg.background.colour : stopDefault)};
        return true;
    case HtmlAttr::BgColorRight:
        bg.right = {true, ParseHtmlColor(v, stopDefault == 0xFFFFFFFF ? bg.background.colour : stopDefault)};
        return true;
    case HtmlAttr::BgColorTop:
        bg.top = {true, ParseHtmlColor(v, stopDefault == 0xFFFFFFFF ? bg.background.colour : stopDefault)};
        return true;
    case HtmlAttr::BgColorBottom:
        bg.bottom = {true, ParseHtmlColor(v, stopDefault == 0xFFFFFFFF ? bg.background.colour : stopDefault)};
        return true;
    case HtmlAttr::BgColorCenter:
        // Unlike the four edges, the centre falls back to its own earlier colour and not to the
        // background.
        bg.center = {true, ParseHtmlColor(v, stopDefault == 0xFFFFFFFF ? bg.center.colour : stopDefault)};
        return true;
    // The temporary string lives until the end of this statement, so fetch may use the pointer
    // during the call but must not keep it.
    case HtmlAttr::Background: bg.picture = fetch(HtmlString(a.value, a.length).Text()); return true;
    default: return false;
    }
}

// Edge colours: bordercolor sets the border and, unless given earlier in the tag, both edges.
struct EdgeColours {
    COLORREF border = 0;
    // The light and dark colours have no initial value here. Callers must set both before the
    // first Apply, because an edge colour that cannot be parsed falls back to what is already
    // stored.
    COLORREF light;
    COLORREF dark;
    bool lightGiven = false;
    bool darkGiven = false;

    bool Apply(const HtmlAttribute& a)
    {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::BorderColor:
            border = ParseHtmlColor(v, border);
            // The flags make the result independent of attribute order. With bordercolordark=red
            // before bordercolor=blue, dark stays red and only light turns blue; the other way
            // round, blue fills both edges first and red then replaces dark.
            if (!darkGiven)
                dark = border;
            if (!lightGiven)
                light = border;
            return true;
        case HtmlAttr::BorderColorLight:
            light = ParseHtmlColor(v, light);
            lightGiven = true;
            return true;
        case HtmlAttr::BorderColorDark:
            dark = ParseHtmlColor(v, dark);
            darkGiven = true;
            return true;
        default: return false;
        }
    }
};

// Marks "the background colour so far" as the default of a gradient stop.
constexpr COLORREF kStopFromBackground = 0xFFFFFFFF;

}  // namespace

// Opens a table: the attributes are gathered into locals first, since the element takes them all
// in its constructor. The table then becomes the innermost entry of tables_, where BeginRow and
// BeginCell look for it until EndTable.
void HtmlParser::BeginTable(const HtmlAttributeList& attributes)
{
    FlushText();
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;
    int32_t align = 5;
    int32_t valign = 5;
    int32_t spacing = defaults_.cellSpacing;
    int32_t padding = defaults_.cellPadding;
    EdgeColours edges;
    edges.light = defaults_.bevelLight;
    edges.dark = defaults_.bevelDark;
    HtmlBackgroundStyle bg;
    // FetchImage may yield null, as it does in the POSIX build, so KeepPicture has to accept null.
    auto fetch = [this](const char* src) { return KeepPicture(FetchImage(src, false, 0)); };
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        if (ApplyBackground(bg, a, 0xFFFFFF, kStopFromBackground, fetch) || edges.Apply(a))
            continue;
        switch (a.id) {
        case HtmlAttr::Align: align = ParseHtmlAlign(v, align); break;
        case HtmlAttr::VAlign: valign = ParseHtmlAlign(v, valign); break;
        case HtmlAttr::Width: width = ParseLength(v, width); break;
        case HtmlAttr::Height: height = ParseLength(v, height); break;
        case HtmlAttr::Border: border = ParseSignedInt(v, border); break;
        case HtmlAttr::CellSpacing: spacing = ParseSignedInt(v, spacing); break;
        case HtmlAttr::CellPadding: padding = ParseSignedInt(v, padding); break;
        default: break;
        }
    }
    // Alignments 1 and 3 leave the table in the current paragraph, and any other value gives it a
    // new one. A table without an align attribute keeps the initial 5 and so starts a new
    // paragraph.
    if (align != 1 && align != 3)
        StartParagraph(0, 0, Format().alignment);
    auto* table =
        new HtmlTableElement(width, height, border, align, valign, spacing, padding, bg, edges.dark, edges.light);
    tables_.push_back(table);
    AddElement(table);
    // One flag per open table tells whether a cell of it is open. It is pushed and popped along
    // with tables_, which is what lets BeginCell use cellFlags_.back() after checking only
    // tables_.
    cellFlags_.push_back(0);
}

// A stray end tag is tolerated: both stacks are tested before they are popped, while the format
// pop and the new paragraph happen either way.
void HtmlParser::EndTable()
{
    if (!tables_.empty())
        tables_.pop_back();
    if (!cellFlags_.empty()) {
        // The last cell has to be closed while this table's flag is still on top. After the pop,
        // EndCell would clear the flag of the enclosing table instead.
        EndRow();
        cellFlags_.pop_back();
    }
    PopFormat();
    StartParagraph(0, 0, Format().alignment);
}

// The end tags of cells and rows may be missing, so a new row first closes a cell left open by the
// previous one. A row outside any table is ignored.
void HtmlParser::BeginRow(const HtmlAttributeList& attributes)
{
    if (CellOpen())
        EndCell();
    if (tables_.empty())
        return;
    HtmlTableElement* table = tables_.back();
    HtmlTableRow* row = table->NewRow();
    auto fetch = [this](const char* src) { return KeepPicture(FetchImage(src, false, 0)); };
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        // Rows pass 0 as both defaults, so a gradient stop that cannot be parsed becomes 0 here
        // and does not follow the background as it does for tables and cells.
        if (ApplyBackground(row->background, a, 0, 0, fetch))
            continue;
        if (a.id == HtmlAttr::VAlign)
            row->valign = ParseHtmlAlign(v, table->valign);
        else if (a.id == HtmlAttr::Height)
            row->height = ParseSignedInt(v, 0);
    }
}

void HtmlParser::EndRow()
{
    if (CellOpen())
        EndCell();
}

// Returns false only when no table is open. A table that has no current row still gives true,
// although no cell is created then.
bool HtmlParser::BeginCell(const HtmlAttributeList& attributes)
{
    if (tables_.empty())
        return false;
    // The previous cell must be closed before the flag is set, because EndCell resets the same
    // flag to 0 and would mark the new cell as closed.
    if (CellOpen())
        EndCell();
    cellFlags_.back() = 1;
    HtmlTableElement* table = tables_.back();
    HtmlTableRow* row = table->CurrentRow();
    if (!row)
        return true;
    int32_t width = 0;
    int32_t height = 0;
    bool noWrap = false;
    // The cell starts from a copy of the row's background and overrides only what its own
    // attributes name. In a red row, a cell whose bgcolorleft cannot be parsed therefore gets a
    // red left stop.
    HtmlBackgroundStyle bg = row->background;
    EdgeColours edges;
    edges.light = table->lightColour;
    edges.dark = table->darkColour;
    int32_t align = 1;
    int32_t valign = row->valign;
    int32_t colspan = 1;
    auto fetch = [this](const char* src) { return KeepPicture(FetchImage(src, false, 0)); };
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        if (ApplyBackground(bg, a, 0xFFFFFF, kStopFromBackground, fetch) || edges.Apply(a))
            continue;
        switch (a.id) {
        case HtmlAttr::Align: align = ParseHtmlAlign(v, align); break;
        // A value that cannot be parsed returns to the row's alignment, even if an earlier valign
        // in the same tag was good.
        case HtmlAttr::VAlign: valign = ParseHtmlAlign(v, row->valign); break;
        case HtmlAttr::Width: width = ParseLength(v, width); break;
        case HtmlAttr::Height: height = ParseSignedInt(v, height); break;
        case HtmlAttr::NoWrap: noWrap = true; break;
        case HtmlAttr::ColSpan: colspan = ParseSignedInt(v, 1); break;
        default: break;
        }
    }
    auto* cell = new HtmlTableCell(defaults_, width, height, noWrap, bg, edges.dark, edges.light, valign, colspan);
    // The character set and link colours are taken from the surrounding content, so this has to
    // happen before EnterFlow moves the builder into the cell.
    cell->charset = current_->charset;
    cell->linkColor = current_->linkColor;
    cell->hoverColor = current_->hoverColor;
    table->AddCell(cell);
    EnterFlow(cell);
    // Setting the alignment on the format as well as on the first paragraph lets later paragraphs
    // in the cell inherit it, since BeginParagraph starts from Format().alignment.
    Format().alignment = align;
    StartParagraph(0, 0, align);
    return true;
}

// Pending text is flushed before the flow is left, or it would land behind the table instead of in
// the cell. LeaveFlow is unconditional, so callers test CellOpen first.
void HtmlParser::EndCell()
{
    FlushText();
    LeaveFlow();
    if (!cellFlags_.empty())
        cellFlags_.back() = 0;
}

// The root gets every form, while forms_ holds just the open ones. EndForm pops the pointer
// without deleting the form, and a field joins the innermost open form through AddField.
void HtmlParser::BeginForm(const HtmlAttributeList& attributes)
{
    FlushText();
    StartParagraph(0, 0, 1);
    auto* form = new HtmlForm;
    forms_.push_back(form);
    root_->AddForm(form);
    for (const HtmlAttribute& a : attributes) {
        if (a.id == HtmlAttr::Name)
            form->name.AssignBytes(a.value, a.length);
        else if (a.id == HtmlAttr::Action)
            form->action.AssignBytes(a.value, a.length);
        else if (a.id == HtmlAttr::Method)
            form->method.AssignBytes(a.value, a.length);
    }
}

void HtmlParser::EndForm()
{
    if (!forms_.empty())
        forms_.pop_back();
    FlushText();
    StartParagraph(0, 0, 1);
}

// Common start of the field handlers. The flush comes first so that earlier text keeps its own
// pitch, and the handlers call InternFormatStyle afterwards so that the field's style is taken
// with fixed pitch set.
void HtmlParser::StartField()
{
    FlushText();
    Format().fixedPitch = 1;
}

// Places the box in the document and, when field is not null, lists it with the innermost open
// form. A field outside any form is still added to the document; BeginControl passes null to stay
// out of forms.
void HtmlParser::AddField(HtmlElement* element, HtmlFieldElement* field)
{
    if (field && !forms_.empty())
        forms_.back()->AddField(field);
    AddElement(element);
}

void HtmlParser::BeginInput(const HtmlAttributeList& attributes)
{
    StartField();
    auto* input = new HtmlInputElement(root_->NextElementId(), InternFormatStyle());
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Size: input->size = ParseLength(v, input->size); break;
        case HtmlAttr::Name: input->name.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Src: input->src.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Value: input->value.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Type:
            ParseInputType(*input, v);
            // The default caption fills in only while the value is empty, so both attribute orders
            // work: value=Go before type=submit is kept, and value=Go after it replaces "Submit".
            // Without a type attribute no caption is set here.
            if (input->value.IsEmpty() && input->type == HtmlInputType::Reset)
                input->value.Assign("Reset");
            else if (input->value.IsEmpty() && input->type == HtmlInputType::Submit)
                input->value.Assign("Submit");
            break;
        case HtmlAttr::Checked: input->checked = true; break;
        case HtmlAttr::Disabled: input->disabled = true; break;
        case HtmlAttr::ReadOnly: input->readOnly = true; break;
        case HtmlAttr::MaxLength: input->maxLength = ParseSignedInt(v, input->maxLength); break;
        case HtmlAttr::Id: input->controlId.AssignBytes(a.value, a.length); break;
        default: break;
        }
    }
    AddField(input, input);
}

// A text area is an input element of its own type, with cols stored in size. The defaults of 20
// columns and 2 rows are set before the loop because they also serve as fallbacks for bad numbers.
void HtmlParser::BeginTextArea(const HtmlAttributeList& attributes)
{
    StartField();
    auto* area = new HtmlInputElement(root_->NextElementId(), InternFormatStyle());
    area->type = HtmlInputType::TextArea;
    area->size = 20;
    area->rows = 2;
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Name: area->name.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Disabled: area->disabled = true; break;
        case HtmlAttr::ReadOnly: area->readOnly = true; break;
        case HtmlAttr::Id: area->controlId.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Rows: area->rows = ParseSignedInt(v, area->rows); break;
        case HtmlAttr::Cols: area->size = ParseLength(v, area->size); break;
        default: break;
        }
    }
    // Remembered until EndTextArea, which gives the element its value once the text between the
    // tags has been collected.
    textArea_ = area;
    AddField(area, area);
}

void HtmlParser::EndTextArea()
{
    if (textArea_) {
        // The collected text becomes the value untrimmed. Clearing pending_ keeps a later
        // FlushText from putting the same text into the document as well.
        textArea_->value = pending_;
        textArea_ = nullptr;
        pending_.Clear();
    }
}

// The attributes are null when BeginOption opens a list for an option that has no select around
// it.
void HtmlParser::BeginSelect(const HtmlAttributeList* attributes)
{
    StartField();
    auto* select = new HtmlSelectElement(0, InternFormatStyle());
    if (attributes) {
        for (const HtmlAttribute& a : *attributes) {
            const std::string_view v = a.Value();
            switch (a.id) {
            case HtmlAttr::Size: select->visibleRows = ParseSignedInt(v, select->visibleRows); break;
            case HtmlAttr::Name: select->name.AssignBytes(a.value, a.length); break;
            case HtmlAttr::Disabled: select->disabled = true; break;
            case HtmlAttr::Id: select->controlId.AssignBytes(a.value, a.length); break;
            case HtmlAttr::Multiple: select->list = true; break;
            default: break;
            }
        }
    }
    // The element is built with id 0 and gets its real id here, which must happen before AddField
    // hands it on.
    select->id = root_->NextElementId();
    select_ = select;
    AddField(select, select);
}

// Creates the option from its attributes only. Its text is still to come and collects in pending_
// until EndOption.
void HtmlParser::BeginOption(const HtmlAttributeList& attributes)
{
    if (!select_)
        BeginSelect(nullptr);
    auto* option = new HtmlOption;
    for (const HtmlAttribute& a : attributes) {
        switch (a.id) {
        case HtmlAttr::Value:
            option->value.AssignBytes(a.value, a.length);
            option->value.Trim();
            break;
        case HtmlAttr::Label:
            option->label.AssignBytes(a.value, a.length);
            option->label.Trim();
            break;
        case HtmlAttr::Id: option->id.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Selected: option->selected = true; break;
        default: break;
        }
    }
    select_->AddOption(option);
}

void HtmlParser::EndOption()
{
    if (!select_ || !select_->lastOption)
        return;
    HtmlOption* option = select_->lastOption;
    option->text = pending_;
    option->text.Trim();
    // An option without a value submits its text. Copying after the trim means that " Red " gives
    // both text and value "Red", while value=r stays as it is.
    if (option->value.IsEmpty())
        option->value = option->text;
    pending_.Clear();
    // With no last option, a repeated end tag returns early and cannot overwrite the option with
    // later text.
    select_->lastOption = nullptr;
}

void HtmlParser::BeginControl(const HtmlAttributeList& attributes)
{
    StartField();
    // Controls take an element id like every other reusable box, so two controls, or a control
    // and a picture, never share the key their sections are taken back by.
    auto* control = new HtmlControlElement(root_->NextElementId());
    control->font = InternFormatStyle();
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Width: control->width.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Height: control->height.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Id:
            // This id is a number, unlike the text ids of the other fields. strtol needs a
            // terminated string, hence the HtmlString; "12abc" gives 12 and text without leading
            // digits gives 0.
            control->controlId = static_cast<int32_t>(std::strtol(HtmlString(a.value, a.length).Text(), nullptr, 10));
            break;
        case HtmlAttr::ControlClass: control->windowClass.AssignBytes(a.value, a.length); break;
        case HtmlAttr::ControlStyle: control->style = ParseControlStyle(v); break;
        case HtmlAttr::ControlStyleEx: control->exStyle = ParseControlStyle(v); break;
        default: break;
        }
    }
    AddField(control, nullptr);
}
