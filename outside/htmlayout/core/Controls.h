// Form controls as page elements: which kind of control an element is, and its value.
#pragma once
#include <cstdint>
#include <vector>

#include "outside/htmlayout/core/Node.h"
#include "outside/htmlayout/core/Value.h"

namespace hl {

// Control kinds, numbered as the engine's functions report them (drop-down lists are 9).
enum ControlKind : uint32_t {
    kCtlNo = 0,
    kCtlEdit = 2,
    kCtlNumeric = 3,
    kCtlButton = 4,
    kCtlCheckbox = 5,
    kCtlRadio = 6,
    kCtlSelectSingle = 7,
    kCtlSelectMultiple = 8,
    kCtlDropDown = 9,
    kCtlTextarea = 10,
    kCtlPassword = 12,
    kCtlProgress = 13,
    kCtlHyperlink = 18,
};

uint32_t ControlKindOf(const Node* n);
bool IsButton(const Node* n);

// A drop-down marked "editable": its caption is a text field the user types into, and its value
// is what the caption holds.
bool IsEditableDropDown(const Node* n);
// The caption of a list control: its <caption> child or a child of class "caption".
Node* CaptionOf(const Node* list);
// The caption of an editable drop-down (the text field), for any other element false.
bool IsDropDownCaption(const Node* n);

// Options of a list control in document order; an option's value is its "value" attribute read
// as a value (integer, real, boolean or text), or else its text.
std::vector<Node*> OptionsOf(Node* list);
Value OptionValue(const Node* option);
// Makes the option the list's choice (checked and current; the others lose both) and shows its
// text in the list's caption (a <caption> child or a child of class "caption").
bool SelectOption(Node* list, Node* option);

// An editable drop-down's value is its caption's text, or the value of the chosen option while
// the caption still shows that option's text.
Value ControlValue(Node* n);
// False when a list has no option with that value; an editable drop-down takes any text into
// its caption (choosing the option it names, if one does).
bool SetControlValue(Node* n, const Value& v);

}  // namespace hl
