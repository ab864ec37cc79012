// Reading HTML into page nodes and writing nodes back as HTML (UTF-8 both ways).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/htmlayout/core/Node.h"

namespace hl {

// Parses a whole page; never fails (malformed markup is repaired the way browsers do). The
// result is the <html> element with one reference owned by the caller.
Node* ParseDocument(std::string_view utf8);

// Parses markup as the content of an element with the given tag; the caller owns one reference
// of each returned node.
std::vector<Node*> ParseFragment(std::string_view utf8, std::string_view contextTag);

// Extra attributes for an element's start tag; returning true drops the element's own "style"
// attribute (the hook wrote one).
using AttributeHook = std::function<bool(const Node*, std::string& extra)>;

// HTML of a node: with `outer` the node's own tag is included. With `forLayout` a caption that is
// no table's child (a drop-down's) is written as kLooseCaptionTag: the layout engine's parser
// drops a <caption> outside a table and keeps its text, so the caption's own style would be lost.
std::string SerializeNode(const Node* node, bool outer, const AttributeHook& hook = nullptr, bool forLayout = false);

// The name a caption outside a table goes by while it is parsed, in either direction.
extern const char kLooseCaptionTag[];

// Elements without content or closing tag.
bool IsVoidElement(std::string_view tag);

}  // namespace hl
