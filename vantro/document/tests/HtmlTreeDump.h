// A canonical text of a content tree: one line per paragraph and element, nested flows indented,
// so a builder test compares the whole tree at once.
#pragma once

#include <string>

class HtmlContent;

std::string DumpTree(const HtmlContent& flow);
