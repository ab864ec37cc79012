// The page of a speech bubble or prompt, made from an HTML template of the data archives: the
// template's three row templates (the table rows holding "$say", "$choose" and "$input") are cut
// out, one filled row is appended per line of text, choice or input field, and the rows take the
// place of "$body". A "skinBegin ... skinEnd" block of the template describes the bubble's
// background picture.
#pragma once

#include <string>

#include "foundation/core/SkinInfo.h"

class ResourceMgr;

namespace HtmlTemplate {

class CHtmlTemplate {
public:
    // Templates are read through the resource manager given (not owned; null: none is read).
    explicit CHtmlTemplate(ResourceMgr* resources = nullptr);
    void SetResources(ResourceMgr* resources) { resources_ = resources; }
    virtual ~CHtmlTemplate();

    // Reads the template resource of that name unless it is the one loaded last; a template
    // that cannot be read leaves the previous one in use.
    void LoadTemplate(const char* name);
    void SetTemplate(const std::string& text);
    void ClearRows();
    // Append the row template with its placeholder replaced by the text; return the rows' length.
    int AddSayRow(const char* text);
    int AddChooseRow(const char* text);
    int AddInputRow(const char* text);
    std::string GetPage() const;
    // The bubble's background picture. False (out unchanged) when the template has no complete skin
    // block.
    bool GetSkin(SkinInfo& out) const;

    // Replaces every occurrence; text a replacement brings in is not searched again.
    static void ReplaceAll(std::string& text, const std::string& needle, const std::string& replacement);

private:
    int AddRow(const std::string& row, const char* placeholder, const char* text);
    void ReadSkin();

    ResourceMgr* resources_;
    std::string page_;
    std::string sayRow_;
    std::string chooseRow_;
    std::string inputRow_;
    std::string rows_;
    std::string loadedName_;
    SkinInfo skin_;
};

}  // namespace HtmlTemplate
