// Style sheets as far as the engine itself needs them: rules with their media, so that a
// property of an element (the `behavior` property above all) can be resolved by the cascade.
// Malformed rules are skipped; nothing in a sheet can make the reader fail.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/htmlayout/core/Selector.h"

namespace hl {

using Declarations = std::vector<std::pair<std::string, std::string>>;

// "name: value; ..." (property names in lower case, values trimmed, quotes kept).
Declarations ParseDeclarations(std::string_view block);

// litehtml reads a style text holding a comment that is never closed for ever. Such a comment
// runs to the end of its text, so it is cut off there: from a sheet, and from the content of
// every "style" element of markup.
void DropUnclosedStyleComment(std::string& css);
void DropUnclosedStyleComments(std::string& markup);

// Whether a media list ("screen, contrast-screen"; empty = all) applies to a media type.
bool MediaMatches(std::string_view mediaList, std::string_view mediaType);

// A reference written in a sheet (a picture, an import) as the page must name it: a sheet's
// references lead from the sheet's own address, and the page knows that sheet by the reference
// it was loaded by (`sheet`). So "img/x.png" in "../css/site.css" is "../css/img/x.png". A
// reference with a scheme stays as it is, one from the root keeps only the sheet's site, and in a
// sheet beside the page (or with no sheet) every reference stays as written.
std::string SheetReference(std::string_view sheet, std::string_view reference);

class StyleSheet {
public:
    struct Rule {
        std::unique_ptr<Selector> selector;
        Declarations declarations;
        std::string media;  // empty = every medium
        int origin = 0;     // 0 master sheet, 1 page
        int order = 0;
    };

    // Adds the rules of a sheet; `media` is the media list the whole sheet is limited to.
    // Returns the addresses of its @import rules, which the caller may load and add.
    std::vector<std::string> Add(std::string_view css, std::string_view media, int origin);
    void Clear() { rules_.clear(); }
    const std::vector<Rule>& rules() const { return rules_; }

    // Cascaded value of a property for an element: run-time styles, then the style attribute,
    // then the rules (page over master, higher specificity, later rule). Empty when unset.
    std::string Resolve(const Node* n, std::string_view property, std::string_view mediaType) const;

private:
    std::vector<Rule> rules_;
    int nextOrder_ = 0;
};

}  // namespace hl
