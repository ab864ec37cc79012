/*
 * Rewrites model text in two passes: block comments are blanked over the whole text first, then
 * each line is copied word by word with its keywords recased. The order matters, because a block
 * comment can span lines and may hold words that would pass for keywords. Both passes replace
 * characters one for one, so offsets and line numbers stay those of the source. Acceptable is a
 * separate check that changes nothing, and Normalise does not call it.
 */
#include "outside/ffll/FclDialect.h"

#include <cctype>

namespace FclDialect {

namespace {

const char* const kStatementWords[] = {
    "FUNCTION_BLOCK",
    "END_FUNCTION_BLOCK",
    "VAR_INPUT",
    "VAR_OUTPUT",
    "END_VAR",
    "FUZZIFY",
    "END_FUZZIFY",
    "DEFUZZIFY",
    "END_DEFUZZIFY",
    "RULEBLOCK",
    "END_RULEBLOCK",
    "TERM",
    "RANGE",
    "METHOD",
    "ACCU",
    "ACT",
    "AND",
    "OR",
    "DEFAULT",
    "LOCK",
    "RULE",
};
// Statements whose value after ':' names an operator or a method.
const char* const kOperatorStatements[] = {"METHOD", "ACCU", "ACT", "AND", "OR"};
const char* const kRuleWords[] = {"IF", "IS", "AND", "OR", "THEN", "NOT", "WITH"};

// The cast keeps bytes above 0x7f from reaching isalnum as negative values, which it does not
// accept.
bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Upper(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

std::string Lower(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The array's length is taken from its type, so a list can grow without a count to update. The
// comparison is exact: callers pass the word already in upper case.
template <size_t N>
bool OneOf(const std::string& upperWord, const char* const (&words)[N])
{
    for (const char* word : words)
        if (upperWord == word)
            return true;
    return false;
}

// One line: its first word when it starts a statement, the operator after ':' of an operator
// statement, the rule words after ':' of a rule.
std::string NormaliseLine(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    std::string statement;  // upper-case statement keyword of the line, once seen
    bool first = true;
    bool afterColon = false;
    bool operatorDone = false;
    size_t i = 0;
    while (i < line.size()) {
        if (!IsWordChar(line[i])) {
            // A ":=" sets this too, but a TERM or RANGE line is no operator statement, so its
            // value stays as written.
            if (line[i] == ':')
                afterColon = true;
            // Line comments stay as written.
            if (line.compare(i, 2, "//") == 0 || line[i] == '#') {
                out.append(line, i, std::string::npos);
                break;
            }
            out += line[i++];
            continue;
        }
        size_t end = i;
        while (end < line.size() && IsWordChar(line[end]))
            ++end;
        std::string word = line.substr(i, end - i);
        const std::string upper = Upper(word);
        // Only the first word can start a statement: in "TERM Is := ..." TERM is matched and Is
        // passes through.
        if (first) {
            first = false;
            if (OneOf(upper, kStatementWords)) {
                statement = upper;
                word = upper;
            }
        } else if (afterColon && statement == "RULE") {
            if (OneOf(upper, kRuleWords))
                word = Lower(word);
        } else if (afterColon && !operatorDone && OneOf(statement, kOperatorStatements)) {
            // Just the first word after the ':' is raised: "and : min;" becomes "AND : MIN;".
            word = upper;
            operatorDone = true;
        }
        out += word;
        i = end;
    }
    return out;
}

// The text with its "(* ... *)" comments blanked out (line breaks kept, so line numbers stay):
// the importer reads only comments that start with "//" or "#".
std::string WithoutBlockComments(std::string text)
{
    size_t at = text.find("(*");
    while (at != std::string::npos) {
        // The search starts past the "(*", so the star of "(*)" is not taken for the closing one.
        // An unclosed comment runs to the end of the text.
        const size_t close = text.find("*)", at + 2);
        const size_t end = close == std::string::npos ? text.size() : close + 2;
        for (size_t i = at; i < end; ++i)
            if (text[i] != '\n')
                text[i] = ' ';
        at = text.find("(*", end);
    }
    return text;
}

}  // namespace

std::string Normalise(const std::string& source)
{
    const std::string text = WithoutBlockComments(source);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // With "<=" a text that ends in "\n" gets one last pass over an empty rest: for "a\n" start
    // becomes 2, the size, substr gives "" and the loop breaks.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out += NormaliseLine(text.substr(start));
            break;
        }
        out += NormaliseLine(text.substr(start, end - start));
        out += '\n';
        start = end + 1;
    }
    return out;
}

bool Acceptable(const std::string& text, std::string* why)
{
    auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (text.size() > kMaxText)
        return refuse("longer than " + std::to_string(kMaxText) + " bytes");
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c > 0x7e)
            return refuse("byte " + std::to_string(c) + " at offset " + std::to_string(i));
    }
    return true;
}

}  // namespace FclDialect
