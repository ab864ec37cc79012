// Evaluates the conditions of talk scripts, talk-script files and special events: a short
// expression over integers, floats, strings and named values, evaluated from left to right while
// it is parsed. Precedence, lowest first: "||", "&&", "==" "!=", ">" ">=" "<" "<=", "+" "-",
// "*" "/", prefix "!" and "-". Callers keep one record as a local and set its names before
// each call; they only appear in the log lines.
#pragma once

#include <string>

namespace RegExp {
class COp;
}

class ConditionWords;

class ConditionEvaluator {
public:
    // Context kinds: a PK picker (CPkScriptMgr) or a talk-script context (ScriptValOP). Only the
    // latter knows the learned-word functions.
    enum { kPkContext = 1, kTalkContext = 2 };

    // True when the whole text is a valid expression whose value could be computed: then
    // *result is that value's 32 bits read as a signed integer (a float's bit pattern, which is
    // positive exactly when the float is) and resultText says "OK <value, stack depth>".
    // Otherwise *result is left alone and one failure message is printed: a syntax error,
    // trailing text (white space too), an integer division by 0 or of the smallest integer by
    // -1, or an operator or function that finds too few values. A string where a number is read
    // does not fail, it reads 0 ("\"a\" * 2 + 3" is 3), and "+" after a string joins; a string
    // literal after "-", "*", "/" or a prefix operator is a syntax error.
    bool EvaluateExpression(const char* text, int* result, RegExp::COp* context, int contextKind);

    // The learned-word tests of IsWordLearned and WordIsLearned (not owned); null: no word is learned.
    ConditionWords* words = nullptr;
    std::string fileName;
    std::string scriptName;
    char resultText[64] = {};
};
