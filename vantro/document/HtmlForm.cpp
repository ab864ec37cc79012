/*
 * Maps input type keywords to type codes, gathers the name/value pairs of a form, and passes
 * reset, store and uncheck requests on to the form's live controls. The form holds two lists of
 * plain pointers: the fields, which collecting reads, and the bindings, through which the controls
 * are reached. Collecting looks only at the elements, so what a user typed into a control counts
 * once the control has been stored.
 */
#include "vantro/document/HtmlForm.h"

#include <algorithm>

#include "vantro/parse/HtmlKeywordTable.h"

namespace {

HtmlKeywordTable& InputTypeTable()
{
    static HtmlKeywordTable table(97);
    // The table is filled on the first call; later calls find it filled and only return it.
    if (table.IsEmpty()) {
        static const HtmlKeyword rows[] = {
            HTML_KEYWORD("text", HtmlInputType::Text),         HTML_KEYWORD("Password", HtmlInputType::Password),
            HTML_KEYWORD("Checkbox", HtmlInputType::Checkbox), HTML_KEYWORD("Radio", HtmlInputType::Radio),
            HTML_KEYWORD("Submit", HtmlInputType::Submit),     HTML_KEYWORD("Reset", HtmlInputType::Reset),
            HTML_KEYWORD("File", HtmlInputType::File),         HTML_KEYWORD("Hidden", HtmlInputType::Hidden),
            HTML_KEYWORD("Image", HtmlInputType::Image),       HTML_KEYWORD("Button", HtmlInputType::Button),
        };
        for (const HtmlKeyword& row : rows)
            table.Insert(row);
    }
    return table;
}

}  // namespace

void ParseInputType(HtmlInputElement& element, std::string_view keyword)
{
    uint32_t type = 0;
    if (InputTypeTable().Lookup(keyword, &type))
        element.type = static_cast<int32_t>(type);
}

bool HtmlInputElement::Collect(std::vector<HtmlFormPair>& pairs)
{
    if (disabled)
        return false;
    switch (type) {
    case HtmlInputType::Text:
    case HtmlInputType::Password:
    case HtmlInputType::TextArea:
    case HtmlInputType::Hidden: break;
    // These types send their value only while checked; a push button therefore adds nothing unless
    // its checked flag is set.
    case HtmlInputType::Checkbox:
    case HtmlInputType::Radio:
    case HtmlInputType::Button:
        if (!checked)
            return false;
        break;
    default: return false;
    }
    pairs.push_back({name, value});
    return true;
}

void HtmlForm::AddField(HtmlFieldElement* field)
{
    fields.push_back(field);
    field->form = this;
}

void HtmlForm::AddBinding(HtmlFormBinding* binding)
{
    // A box reused by a later layout joins its form again; a second entry would make it receive
    // each request twice.
    if (std::find(bindings.begin(), bindings.end(), binding) == bindings.end())
        bindings.push_back(binding);
}

void HtmlForm::RemoveBinding(HtmlFormBinding* binding)
{
    bindings.erase(std::remove(bindings.begin(), bindings.end(), binding), bindings.end());
}

void HtmlForm::ResetAll()
{
    for (HtmlFormBinding* binding : bindings) {
        binding->Reset();
        binding->Invalidate();
    }
}

void HtmlForm::StoreAll()
{
    for (HtmlFormBinding* binding : bindings)
        binding->Store();
}

void HtmlForm::Collect(std::vector<HtmlFormPair>& pairs)
{
    // Pairs left from an earlier call are dropped; the new ones follow the order in which the
    // fields were added.
    pairs.clear();
    for (HtmlFieldElement* field : fields)
        field->Collect(pairs);
}

void HtmlForm::UncheckGroup(const char* groupName)
{
    // The request goes to every binding, the one that was clicked included, and each compares the
    // name itself.
    for (HtmlFormBinding* binding : bindings)
        binding->UncheckIfGroup(groupName, false);
}
