// The document builder: a tokenizer whose events build a document's content tree, a root flow of
// paragraphs of layout elements with nested flows for quotes, lists, definition lists and table
// cells. It keeps a stack of text formats and the open containers, tables, lists and forms, and
// reads includes only from the document's resource module and from below its base folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"
#include "vantro/parse/HtmlTokenizer.h"
#include "vantro/document/HtmlContent.h"

class HtmlDefListElement;
class HtmlForm;
class HtmlInputElement;
class HtmlLinkElement;
class HtmlListElement;
class HtmlListItem;
class HtmlSelectElement;
class HtmlTableElement;
struct HtmlDefaults;
struct HtmlStyleDeclaration;

// One level of the format stack.
struct HtmlTextFormat {
    bool colourGiven = false;
    COLORREF colour = 0;
    bool backgroundGiven = false;
    COLORREF background = 0;
    char face[32] = {};  // at most 31 bytes
    uint8_t fixedPitch = 0;
    int32_t size = 3;  // index 1..7, or minus points
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t strikeOut = 0;
    uint8_t underline = 0;
    int32_t subscript = 0;
    int32_t superscript = 0;
    int32_t centreCount = 0;
    int32_t alignment = 1;
    HtmlString title;

    void SetFace(const char* name, size_t length);
};

class HtmlParser : public HtmlTokenizer, private HtmlIncludeLoader {
public:
    // Flows nested deeper than this (quotes, lists, definitions, cells) take no content of their own.
    static constexpr size_t kMaxFlowDepth = 48;

    // The text is read, not copied. baseFolder (drive and directory of the loaded file) may be
    // null: then file includes fail.
    HtmlParser(const char* text, uint32_t length, HMODULE resourceModule, const char* baseFolder,
               const HtmlDefaults& defaults);
    ~HtmlParser() override;

    // Builds the text into target (an append continues its current paragraph), or into a new root
    // flow when target is null, which the caller then owns. Always answers a root.
    HtmlContent* Parse(HtmlContent* target);

    // The format level in force (for tests of the builder's state).
    const HtmlTextFormat& CurrentFormat() const { return *formats_.back(); }

protected:
    void OnBeginTag(int tagId, const HtmlAttributeList& attributes) override;
    void OnEndTag(int tagId) override;
    void OnChar(char byte) override;
    void OnEndOfInput() override;

private:
    bool LoadResource(const char* name, HtmlString& text) override;
    bool LoadFile(const char* relativePath, HtmlString& text) override;

    void Reset();
    HtmlTextFormat& Format() { return *formats_.back(); }
    void FlushText();
    void PushFormat();
    void PopFormat();
    void StartParagraph(int32_t before, int32_t after, int32_t alignment);
    void EnterFlow(HtmlContent* flow);
    void LeaveFlow();
    // Adds to the current paragraph; an element made inside an open '<a href>' belongs to it.
    void AddElement(HtmlElement* element);
    HtmlFontStyle* InternFormatStyle();
    // The picture of a src value (host callbacks, then the library's loader); null when none.
    HtmlPicture* FetchImage(const char* src, bool transparent, COLORREF key);
    // The library's missing-picture placeholder; null where pictures cannot be drawn.
    HtmlPicture* MissingPicture();
    // Keeps a picture for the life of the root flow.
    HtmlPicture* KeepPicture(HtmlPicture* picture);

    // Text and block tags.
    void BeginBody(const HtmlAttributeList& attributes);
    void BeginFont(const HtmlAttributeList& attributes);
    void ChooseFontFace(std::string_view value);
    void ApplyInlineStyle(const std::vector<HtmlStyleDeclaration>& declarations);
    void BeginParagraph(const HtmlAttributeList& attributes);
    void BeginHeading(int level, const HtmlAttributeList& attributes);
    void AddBreak(const HtmlAttributeList* attributes);
    void BeginRule(const HtmlAttributeList& attributes);
    void BeginImage(const HtmlAttributeList& attributes);
    void BeginLink(const HtmlAttributeList& attributes);
    void EndLink();
    void BeginList(bool ordered, const HtmlAttributeList* attributes);
    HtmlListItem* NewListItem(bool isItem);
    void BeginListItem(const HtmlAttributeList& attributes);
    void EndList();
    void BeginDefList();
    void BeginDefItem(uint8_t term);
    void EndDefList();
    void BeginQuote(bool address);
    void EndQuote(bool address);
    void BeginMeta(const HtmlAttributeList& attributes);

    // Table and form tags.
    void BeginTable(const HtmlAttributeList& attributes);
    void EndTable();
    void BeginRow(const HtmlAttributeList& attributes);
    void EndRow();
    bool BeginCell(const HtmlAttributeList& attributes);
    void EndCell();
    bool CellOpen() const { return !cellFlags_.empty() && cellFlags_.back() != 0; }
    void BeginForm(const HtmlAttributeList& attributes);
    void EndForm();
    void StartField();
    void AddField(HtmlElement* element, class HtmlFieldElement* field);
    void BeginInput(const HtmlAttributeList& attributes);
    void BeginTextArea(const HtmlAttributeList& attributes);
    void EndTextArea();
    void BeginSelect(const HtmlAttributeList* attributes);
    void BeginOption(const HtmlAttributeList& attributes);
    void EndOption();
    void BeginControl(const HtmlAttributeList& attributes);

    HtmlString pending_;
    std::vector<std::unique_ptr<HtmlTextFormat>> formats_;
    HtmlContent* current_ = nullptr;
    std::vector<HtmlContent*> containers_;
    HtmlContent* root_ = nullptr;
    HtmlLinkElement* link_ = nullptr;
    std::vector<HtmlTableElement*> tables_;
    std::vector<uint8_t> cellFlags_;
    std::vector<HtmlListElement*> lists_;
    std::vector<HtmlDefListElement*> defLists_;
    std::vector<HtmlForm*> forms_;
    HtmlInputElement* textArea_ = nullptr;
    HtmlSelectElement* select_ = nullptr;
    HMODULE resourceModule_;
    HtmlString baseFolder_;
    bool hasBaseFolder_;
    const HtmlDefaults& defaults_;
};
