// The FCL text as the models are written, made into what fuzzylite's importer reads: statement
// keywords and operator names upper case, the words of rules ("IF", "IS", "AND", "OR", "THEN",
// "NOT", "WITH") lower case (the importer leaves rules with upper-case words unloaded and says
// nothing), and "(* ... *)" comments blanked out (the importer knows only "//" and "#"). Text the
// importer cannot be trusted with is refused before it sees it.
#pragma once

#include <string>

namespace FclDialect {

// Largest model text and line the kit reads.
constexpr size_t kMaxText = 64 * 1024;
constexpr int kMaxLine = 1024;

// The text with its keywords in the importer's case and its block comments blanked; everything
// else stays as written.
std::string Normalise(const std::string& text);

// Whether the importer may see the text; `why` says what is refused. Refused: texts longer than
// kMaxText, bytes outside printable ASCII, tabs, CR and LF.
bool Acceptable(const std::string& text, std::string* why = nullptr);

}  // namespace FclDialect
