/*
 * Owns a field's options and turns the selected ones into form pairs under the field's name.
 */
#include "vantro/document/HtmlSelectElement.h"

void HtmlSelectElement::AddOption(HtmlOption* option)
{
    options.emplace_back(option);
    // Stays valid when the vector grows.
    lastOption = option;
}

bool HtmlSelectElement::Collect(std::vector<HtmlFormPair>& pairs)
{
    bool any = false;
    for (auto& option : options) {
        if (option->selected) {
            pairs.push_back({name, option->value});
            any = true;
        }
    }
    return any;
}
