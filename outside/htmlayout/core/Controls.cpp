/*
 * Classifies page elements as form controls by tag and type, and reads and writes their values on
 * top of that classification. ControlValue and SetControlValue both switch on ControlKindOf; the
 * list kinds go on through OptionsOf, OptionValue and SelectOption. No control state is held here:
 * a value lives in the element's own attributes, inner text or state bits and is worked out again
 * at each call.
 */
#include "outside/htmlayout/core/Controls.h"

#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/Utf.h"

namespace hl {

uint32_t ControlKindOf(const Node* n)
{
    if (!n || !n->IsElement())
        return kCtlNo;
    const std::string& tag = n->tag();
    const std::u16string* typeAttr = n->GetAttribute("type");
    const std::string type = typeAttr ? AsciiLower(Utf16ToUtf8(*typeAttr)) : std::string();
    if (tag == "input") {
        if (type.empty() || type == "text")
            return kCtlEdit;
        if (type == "password")
            return kCtlPassword;
        if (type == "checkbox")
            return kCtlCheckbox;
        if (type == "radio")
            return kCtlRadio;
        if (type == "number" || type == "integer" || type == "decimal")
            return kCtlNumeric;
        if (type == "button" || type == "submit" || type == "reset")
            return kCtlButton;
        if (type == "hidden")
            return kCtlNo;
        // An input type not named above is treated as a text field.
        return kCtlEdit;
    }
    if (tag == "textarea")
        return kCtlTextarea;
    if (tag == "button")
        return kCtlButton;
    if (tag == "progress")
        return kCtlProgress;
    // The type test is a prefix match, so "select-multiple" passes too; a widget without a type
    // does not.
    if (tag == "select" || (tag == "widget" && type.compare(0, 6, "select") == 0)) {
        if (n->GetAttribute("multiple"))
            return kCtlSelectMultiple;
        const std::u16string* size = n->GetAttribute("size");
        const Value rows = size ? Value::FromString(*size) : Value();
        // For example size="4" gives a list box, while size="1", no size or a size that is not an
        // integer gives a drop-down. A type of exactly "select" is a list box whatever its size.
        if (type == "select" || (rows.type == Value::T_INT && rows.i > 1))
            return kCtlSelectSingle;
        return kCtlDropDown;
    }
    if (tag == "a" && n->GetAttribute("href"))
        return kCtlHyperlink;
    return kCtlNo;
}

bool IsButton(const Node* n)
{
    return ControlKindOf(n) == kCtlButton;
}

bool IsEditableDropDown(const Node* n)
{
    return ControlKindOf(n) == kCtlDropDown && n->GetAttribute("editable") != nullptr;
}

Node* CaptionOf(const Node* list)
{
    if (!list)
        return nullptr;
    for (Node* c : list->children()) {
        if (c->IsElement() && (c->tag() == "caption" || c->HasClass(u"caption")))
            return c;
    }
    return nullptr;
}

bool IsDropDownCaption(const Node* n)
{
    // Comparing with CaptionOf's result means that a second caption in the same list does not
    // count.
    return n && n->IsElement() && n->parent() && IsEditableDropDown(n->parent()) && CaptionOf(n->parent()) == n;
}

std::vector<Node*> OptionsOf(Node* list)
{
    std::vector<Node*> out;
    if (!list)
        return out;
    ForEachElementBelow(list, [&](Node* e) {
        if (e->tag() == "option")
            out.push_back(e);
        return false;
    });
    return out;
}

Value OptionValue(const Node* option)
{
    if (const std::u16string* v = option->GetAttribute("value"))
        return Value::FromString(*v);
    return Value::String(option->InnerText());
}

bool SelectOption(Node* list, Node* option)
{
    // Checked before any state changes, so a refused call leaves the list as it was.
    if (!list || !option || !list->IsAncestorOf(option))
        return false;
    // This clears the options of a multiple-choice list as well, so one choice remains afterwards.
    for (Node* o : OptionsOf(list))
        o->set_state(o->state() & ~(STATE_CHECKED | STATE_CURRENT));
    option->set_state(option->state() | STATE_CHECKED | STATE_CURRENT);
    if (Node* caption = CaptionOf(list))
        caption->SetInnerText(option->InnerText());
    return true;
}

Value ControlValue(Node* n)
{
    // n must not be null: ControlKindOf turns null into kCtlNo, and the branch for that kind
    // dereferences n.
    switch (ControlKindOf(n)) {
    case kCtlCheckbox:
    case kCtlRadio: return Value::Bool((n->state() & STATE_CHECKED) != 0);
    case kCtlSelectSingle:
    case kCtlSelectMultiple:
    case kCtlDropDown: {
        const Node* caption = IsEditableDropDown(n) ? CaptionOf(n) : nullptr;
        const std::u16string typed = caption ? caption->InnerText() : std::u16string();
        // The first checked option in document order gives the value, even in a multiple-choice
        // list. With "Red" (value 1) checked, an editable caption "Red" yields 1, but "Redd"
        // matches no option and yields the text "Redd".
        for (Node* o : OptionsOf(n)) {
            if ((o->state() & STATE_CHECKED) && (!caption || o->InnerText() == typed))
                return OptionValue(o);
        }
        return caption ? Value::String(typed) : Value();
    }
    case kCtlTextarea: return Value::String(n->InnerText());
    case kCtlNumeric:
    case kCtlProgress: {
        const std::u16string* v = n->GetAttribute("value");
        return v ? Value::FromString(*v) : Value();
    }
    default: {
        const std::u16string* v = n->GetAttribute("value");
        return Value::String(v ? *v : (n->tag() == "input" ? std::u16string() : n->InnerText()));
    }
    }
}

bool SetControlValue(Node* n, const Value& v)
{
    switch (ControlKindOf(n)) {
    case kCtlCheckbox:
    case kCtlRadio: {
        // A value that is neither boolean nor integer unchecks the control, even the text "true".
        const bool on = v.type == Value::T_BOOL ? v.b : v.type == Value::T_INT ? v.i != 0 : false;
        n->set_state(on ? (n->state() | STATE_CHECKED) : (n->state() & ~STATE_CHECKED));
        return true;
    }
    case kCtlSelectSingle:
    case kCtlSelectMultiple:
    case kCtlDropDown:
        for (Node* o : OptionsOf(n)) {
            const Value ov = OptionValue(o);
            // The text comparison lets a string "5" find an option whose value was read as the
            // integer 5.
            if (ov == v || ov.ToString() == v.ToString())
                return SelectOption(n, o);
        }
        if (Node* caption = IsEditableDropDown(n) ? CaptionOf(n) : nullptr) {
            for (Node* o : OptionsOf(n))
                o->set_state(o->state() & ~(STATE_CHECKED | STATE_CURRENT));
            caption->SetInnerText(v.type == Value::T_UNDEFINED ? std::u16string() : v.ToString());
            return true;
        }
        return false;
    case kCtlTextarea: n->SetInnerText(v.ToString()); return true;
    case kCtlNo:
        // ControlKindOf gives kCtlNo to an input only when it is hidden, and that one keeps its
        // value in the attribute.
        if (n->tag() != "input") {
            n->SetInnerText(v.ToString());
            return true;
        }
        n->SetAttribute("value", v.ToString());
        return true;
    // ControlValue prefers this attribute to the inner text, so a button's value can differ from
    // its label.
    default: n->SetAttribute("value", v.ToString()); return true;
    }
}

}  // namespace hl
