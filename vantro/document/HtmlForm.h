// Forms: the form object with its fields and the live controls showing them, the field element
// classes, the '<input>' element with its type table, the option record of '<select>' and the
// name/value pairs a submission collects.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/document/HtmlContent.h"

struct HtmlFormPair {
    HtmlString name;
    HtmlString value;
};

// A live control of a form as the form sees it.
class HtmlFormBinding {
public:
    virtual void Reset() = 0;
    virtual void Store() = 0;
    virtual void Invalidate() = 0;
    virtual void UncheckIfGroup(const char* name, bool force) = 0;

protected:
    ~HtmlFormBinding() = default;
};

class HtmlForm;

class HtmlFieldElement : public HtmlElement {
public:
    explicit HtmlFieldElement(int32_t elementId) : id(elementId) {}
    // Appends the field's pairs; true when it appended any.
    virtual bool Collect(std::vector<HtmlFormPair>& pairs) = 0;

    int32_t id;
    HtmlString name;
    // The id attribute: the child window's control identifier (decimal) when not empty.
    HtmlString controlId;
    bool checked = false;
    bool disabled = false;
    HtmlForm* form = nullptr;
};

namespace HtmlInputType {
enum : int32_t {
    Text = 1,
    Password,
    Checkbox,
    Radio,
    Submit,
    Reset,
    File,
    Hidden,
    Image,
    Button,
    TextArea,
};
}

class HtmlInputElement : public HtmlFieldElement {
public:
    HtmlInputElement(int32_t elementId, HtmlFontStyle* fontStyle) : HtmlFieldElement(elementId), font(fontStyle) {}
    bool Collect(std::vector<HtmlFormPair>& pairs) override;
    // Text fields and text areas place an edit box, check boxes, radio and push buttons a button
    // box (reused under the element id); file, hidden and image fields place nothing.
    void Layout(HtmlLayoutContext& context) override;

    HtmlString value;
    int32_t size = 30;
    int32_t rows = 30;
    int32_t maxLength = 0;
    bool readOnly = false;
    HtmlString src;
    HtmlFontStyle* font;
    int32_t type = HtmlInputType::Text;
};

// Sets the element's type when the keyword is in the table (without case); else leaves it.
void ParseInputType(HtmlInputElement& element, std::string_view keyword);

struct HtmlOption {
    HtmlString value;
    HtmlString label;
    HtmlString text;
    HtmlString id;
    bool selected = false;
};

class HtmlForm {
public:
    // Sets the field's form.
    void AddField(HtmlFieldElement* field);
    // A binding already held is not added again.
    void AddBinding(HtmlFormBinding* binding);
    // A control that goes takes its binding away, so the form never calls a dead one.
    void RemoveBinding(HtmlFormBinding* binding);
    void ResetAll();
    void StoreAll();
    void Collect(std::vector<HtmlFormPair>& pairs);
    void UncheckGroup(const char* name);

    HtmlString action;
    HtmlString method{"GET"};
    HtmlString name;
    std::vector<HtmlFormBinding*> bindings;
    std::vector<HtmlFieldElement*> fields;
};
