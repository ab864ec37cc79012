/*
 * Computes a condition while a Boost.Spirit grammar matches it: no syntax tree is built, the
 * semantic actions push operands on a stack and pop them as operators and calls complete.
 * EvaluateExpression checks the nesting, ties one Evaluation to one grammar, parses, and reads the
 * value on top of the stack. After a failed computation the remaining actions do nothing, but
 * parsing goes on, so a syntax error further right is still found. Both sides of an operator are
 * computed before its action runs, so "&&" and "||" do not short-circuit: "0 && 1 / 0" fails.
 */
#include "behavior/conditions/ConditionEvaluator.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "behavior/conditions/COp.h"
#include "behavior/conditions/ConditionWords.h"
#include "behavior/conditions/variant_t.h"
#include "common/native/boost_spirit.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

namespace sp = boost::spirit::classic;

namespace {

using Iter = const char*;

// Parentheses (and calls) nest the grammar's recursion; deeper texts are refused before parsing
// so that a hostile condition cannot exhaust the stack.
constexpr int kMaxNesting = 32;

enum class Op { Add, Sub, Mul, Div, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, And, Or };

// One evaluation: the value stack and the first thing that went wrong while computing.
struct Evaluation {
    std::deque<variant_t> stack;
    RegExp::COp* context = nullptr;
    int kind = 0;
    ConditionWords* words = nullptr;
    Iter failedAt = nullptr;  // set once: the evaluation then stops computing

    void Fail(Iter where)
    {
        if (!failedAt)
            failedAt = where;
    }
    bool Pop(variant_t& out, Iter where)
    {
        if (stack.empty()) {
            Fail(where);
            return false;
        }
        out = stack.back();
        stack.pop_back();
        return true;
    }
    void Binary(Op op, Iter where);
    void Not(Iter where);
    void Negate(Iter where);
    void Call(Iter first, Iter last);
};

// Unsigned sums, differences and products are taken modulo 2^32, so reading them back as signed
// gives the wrapped value: 2147483647 + 1 becomes -2147483648 without signed overflow, which is
// undefined.
int32_t Wrap(uint32_t value)
{
    return static_cast<int32_t>(value);
}

int Compare(const std::string& a, const std::string& b)
{
    int c = std::memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool Ordered(Op op, int sign)
{
    switch (op) {
    case Op::Less: return sign < 0;
    case Op::LessEqual: return sign <= 0;
    case Op::Greater: return sign > 0;
    case Op::GreaterEqual: return sign >= 0;
    default: return false;
    }
}

// A string carries no number of its own: every operator that reads one reads this fixed value, so
// conditions over strings give the same answer every time.
constexpr int32_t kStringNumber = 0;

// The value as a number: strings and negated strings count as the integer kStringNumber.
variant_t Numeric(const variant_t& v)
{
    return v.IsNumber() ? v : variant_t(kStringNumber);
}

// The order of the tests matters: joining, comparing two strings and mixed equality must come
// before Numeric, which drops a string's text. Only a string on the left joins: "x" + 1 is "x1",
// while 1 + "x" goes on to the numbers and gives 1.
void Evaluation::Binary(Op op, Iter where)
{
    if (failedAt)
        return;
    variant_t r, l;
    if (!Pop(r, where) || !Pop(l, where))
        return;
    const bool lString = l.kind == variant_t::kString, rString = r.kind == variant_t::kString;
    if (op == Op::Add && lString) {
        stack.push_back(variant_t(l.text + r.Join()));
        return;
    }
    if (lString && rString && op != Op::Sub && op != Op::Mul && op != Op::Div && op != Op::And && op != Op::Or) {
        int sign = Compare(l.text, r.text);
        bool truth = op == Op::Equal ? sign == 0 : op == Op::NotEqual ? sign != 0 : Ordered(op, sign);
        stack.push_back(variant_t(static_cast<int32_t>(truth)));
        return;
    }
    // A string never equals a value that is not one, so "12" == 12 is 0. Without this test the
    // string would read as 0 and "a" == 0 would be 1.
    if ((op == Op::Equal || op == Op::NotEqual) && lString != rString) {
        stack.push_back(variant_t(static_cast<int32_t>(op == Op::NotEqual)));
        return;
    }
    l = Numeric(l);
    r = Numeric(r);
    // For a float, `number` holds the bit pattern; 0.0 has no bit set and so counts as false.
    if (op == Op::And || op == Op::Or) {
        bool a = l.number != 0, b = r.number != 0;
        stack.push_back(variant_t(static_cast<int32_t>(op == Op::And ? (a && b) : (a || b))));
        return;
    }
    if (l.kind == variant_t::kInt && r.kind == variant_t::kInt) {
        const int32_t a = l.number, b = r.number;
        int32_t v = 0;
        switch (op) {
        case Op::Add: v = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); break;
        case Op::Sub: v = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); break;
        case Op::Mul: v = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); break;
        case Op::Div:
            // The quotient does not exist in 32 bits.
            if (b == 0 || (a == INT32_MIN && b == -1)) {
                Fail(where);
                return;
            }
            v = a / b;
            break;
        case Op::Equal: v = a == b; break;
        case Op::NotEqual: v = a != b; break;
        default: v = Ordered(op, a < b ? -1 : (a > b ? 1 : 0)); break;
        }
        stack.push_back(variant_t(v));
        return;
    }
    // One float operand is enough to compute in single precision. Division by 0.0 does not fail
    // here: 1 / 0.0 is infinity, which is greater than 1000000.
    const float a = l.AsFloat(), b = r.AsFloat();
    switch (op) {
    case Op::Add: stack.push_back(variant_t(a + b)); break;
    case Op::Sub: stack.push_back(variant_t(a - b)); break;
    case Op::Mul: stack.push_back(variant_t(a * b)); break;
    case Op::Div: stack.push_back(variant_t(a / b)); break;
    case Op::Equal: stack.push_back(variant_t(static_cast<int32_t>(a == b))); break;
    case Op::NotEqual: stack.push_back(variant_t(static_cast<int32_t>(a != b))); break;
    default: {
        // Compared directly and not through Ordered, because a NaN such as 0.0 / 0.0 has no sign
        // to pass on; the four orderings are then false.
        bool truth = op == Op::Less ? a < b : op == Op::LessEqual ? a <= b : op == Op::Greater ? a > b : a >= b;
        stack.push_back(variant_t(static_cast<int32_t>(truth)));
        break;
    }
    }
}

void Evaluation::Not(Iter where)
{
    if (failedAt)
        return;
    variant_t v;
    if (!Pop(v, where))
        return;
    stack.push_back(variant_t(static_cast<int32_t>(Numeric(v).number == 0)));
}

void Evaluation::Negate(Iter where)
{
    if (failedAt)
        return;
    variant_t v;
    if (!Pop(v, where))
        return;
    // A negated string keeps a kind of its own: on the left of "+" it adds as 0 instead of
    // joining. Negating the smallest integer wraps to itself.
    if (!v.IsNumber())
        stack.push_back(variant_t::NegatedString(kStringNumber));
    else if (v.kind == variant_t::kInt)
        stack.push_back(variant_t(Wrap(0u - static_cast<uint32_t>(v.number))));
    else
        stack.push_back(variant_t(-v.AsFloat()));
}

// Runs once the closing parenthesis has matched, with the arguments already on the stack. An
// unknown name, or a context of another kind, leaves them there and pushes nothing: "Foo(7, 8) +
// 1" adds 8 and 1 and ends with 9 above the unused 7.
void Evaluation::Call(Iter first, Iter last)
{
    if (failedAt || kind != ConditionEvaluator::kTalkContext)
        return;
    // The name runs up to the parenthesis: a blank before it is part of the name.
    const char* open = static_cast<const char*>(std::memchr(first, '(', static_cast<size_t>(last - first)));
    const std::string name(first, open ? open : last);
    if (name == "IsWordLearned") {
        // Popping fills the array from the last argument back: IsWordLearned(11,12,-1,14,15) hands
        // over 15, 14, -1, 12, 11. A string argument becomes id 0. When the five ids are all -1,
        // the words are not asked and the result is 0.
        int ids[5];
        bool any = false;
        for (int i = 0; i < 5; ++i) {
            variant_t v;
            if (!Pop(v, first))
                return;
            const int32_t bits = Numeric(v).number;
            ids[i] = bits;
            any = any || bits != -1;
        }
        bool learned = any && words && words->IsWordLearnedTest(ids);
        stack.push_back(variant_t(static_cast<int32_t>(learned)));
    } else if (name == "WordIsLearned") {
        variant_t v;
        if (!Pop(v, first))
            return;
        const std::string text = v.kind == variant_t::kString ? v.text : std::string();
        bool learned = words && words->IsLearnedWordText(text);
        stack.push_back(variant_t(static_cast<int32_t>(learned)));
    }
}

// Semantic actions: each holds the evaluation it works on.
struct PushInt {
    Evaluation* e;
    void operator()(Iter first, Iter last) const
    {
        if (e->failedAt)
            return;
        // The rule passes digits only, so there is no negative value to clamp; 99999999999 becomes
        // 2147483647.
        long long value = std::strtoll(std::string(first, last).c_str(), nullptr, 10);
        if (value > INT32_MAX)
            value = INT32_MAX;
        e->stack.push_back(variant_t(static_cast<int32_t>(value)));
    }
};

struct PushFloat {
    Evaluation* e;
    void operator()(Iter first, Iter last) const
    {
        if (e->failedAt)
            return;
        double value = std::strtod(std::string(first, last).c_str(), nullptr);
        e->stack.push_back(variant_t(value > 3.4028234663852886e38 ? INFINITY : static_cast<float>(value)));
    }
};

struct PushString {
    Evaluation* e;
    void operator()(Iter first, Iter last) const
    {
        if (!e->failedAt)
            e->stack.push_back(variant_t(std::string(first + 1, last - 1)));
    }
};

struct PushName {
    Evaluation* e;
    void operator()(Iter first, Iter last) const
    {
        if (e->failedAt)
            return;
        if (e->kind != ConditionEvaluator::kPkContext && e->kind != ConditionEvaluator::kTalkContext)
            return;
        variant_t value;
        // CLookUp is not a base of COp but a second base of a context such as ScriptValOP, so only
        // a dynamic_cast leads from one to the other. It gives null for a null context; the name
        // then reads as the integer 0, as an unknown one does.
        auto* lookUp = dynamic_cast<RegExp::CLookUp*>(e->context);
        if (!lookUp || !lookUp->LookUp(std::string(first, last), &value))
            value = variant_t(0);
        e->stack.push_back(value);
    }
};

struct DoCall {
    Evaluation* e;
    void operator()(Iter first, Iter last) const { e->Call(first, last); }
};

// `first` is where the operator's match starts, including the blanks before it, so a failure is
// reported from there.
struct DoBinary {
    Evaluation* e;
    Op op;
    void operator()(Iter first, Iter) const { e->Binary(op, first); }
};

struct DoNot {
    Evaluation* e;
    void operator()(Iter first, Iter) const { e->Not(first); }
};

struct DoNegate {
    Evaluation* e;
    void operator()(Iter first, Iter) const { e->Negate(first); }
};

// The grammar of one evaluation; its rules act on the evaluation's stack while they match.
struct exp_grammar_t {
    // Spirit holds a rule by reference when another rule uses it. That lets `paren` name
    // `expression` before it is defined, and it means this object must outlive the parse.
    sp::rule<> ws, ident, floating, integer, string, name, number, literal, call, paren;
    sp::rule<> primary, primaryNoString, unary, unaryNoString, product, productNoString, sum, relation, equality,
        andTerm, expression;

    static sp::sequence<sp::rule<>, sp::strlit<const char*>> Token(const sp::rule<>& ws, const char* text)
    {
        return ws >> sp::str_p(text);
    }

    explicit exp_grammar_t(Evaluation& e)
    {
        // No skip parser is in use, so blanks match only where a rule names `ws`. None does after
        // the last token, which is why "1 " is refused.
        ws = *sp::chset<>(" \t\n\v\f\r");
        auto letter = sp::range_p('a', 'z') | sp::range_p('A', 'Z') | sp::ch_p('_');
        auto digit = sp::range_p('0', '9');
        ident = letter >> *(letter | digit);
        floating = ((*digit >> '.' >> +digit) | (+digit >> '.')) >> !(sp::ch_p('f') | 'F');
        integer = +digit;
        // A backslash escapes only a backslash or a quote; elsewhere it is plain text. TooDeep
        // skips strings by the same rule, and the two must agree.
        string = '"' >> *((sp::ch_p('\\') >> (sp::ch_p('\\') | '"')) | (sp::anychar_p - '"')) >> '"';

        paren = Token(ws, "(") >> expression >> Token(ws, ")");
        // The name has no PushName here, so a call does not look it up. If the call fails after
        // its arguments have pushed values, these are not taken back, but "(" then stays unmatched
        // behind the name and the whole text is refused.
        call = ws >>
               (ident >> ws >> '(' >> !(expression >> *(Token(ws, ",") >> expression)) >> Token(ws, ")"))[DoCall{&e}];
        // The order matters: a plain name tried before `call` would leave "(7)" of "Foo(7)"
        // behind, and an integer tried before a float would leave ".5" of "1.5".
        primaryNoString =
            call | (ws >> ident[PushName{&e}]) | (ws >> floating[PushFloat{&e}]) | (ws >> integer[PushInt{&e}]) | paren;
        primary = call | (ws >> ident[PushName{&e}]) | (ws >> floating[PushFloat{&e}]) | (ws >> integer[PushInt{&e}]) |
                  (ws >> string[PushString{&e}]) | paren;
        // A prefix operator takes a primary, not another prefix, so "!!1" and "--1" are refused
        // while "-(-4)" is 4.
        unaryNoString = primaryNoString | (Token(ws, "!") >> primaryNoString)[DoNot{&e}] |
                        (Token(ws, "-") >> primaryNoString)[DoNegate{&e}];
        unary = primary | (Token(ws, "!") >> primaryNoString)[DoNot{&e}] |
                (Token(ws, "-") >> primaryNoString)[DoNegate{&e}];
        // Each repetition computes at once, which makes the operators left-associative: 12 / 3 / 2
        // goes through 4 to 2.
        auto products = *((Token(ws, "*") >> unaryNoString)[DoBinary{&e, Op::Mul}] |
                          (Token(ws, "/") >> unaryNoString)[DoBinary{&e, Op::Div}]);
        product = unary >> products;
        productNoString = unaryNoString >> products;
        sum = product >> *((Token(ws, "+") >> product)[DoBinary{&e, Op::Add}] |
                           (Token(ws, "-") >> productNoString)[DoBinary{&e, Op::Sub}]);
        relation = sum >> *((Token(ws, ">=") >> sum)[DoBinary{&e, Op::GreaterEqual}] |
                            (Token(ws, ">") >> sum)[DoBinary{&e, Op::Greater}] |
                            (Token(ws, "<=") >> sum)[DoBinary{&e, Op::LessEqual}] |
                            (Token(ws, "<") >> sum)[DoBinary{&e, Op::Less}]);
        equality = relation >> *((Token(ws, "==") >> relation)[DoBinary{&e, Op::Equal}] |
                                 (Token(ws, "!=") >> relation)[DoBinary{&e, Op::NotEqual}]);
        // The action brackets bind tighter than the leading "*", so DoBinary runs once per
        // repetition and not once for the whole chain.
        andTerm = equality >> *(Token(ws, "&&") >> equality)[DoBinary{&e, Op::And}];
        expression = andTerm >> *(Token(ws, "||") >> andTerm)[DoBinary{&e, Op::Or}];
    }
};

// Where the text nests parentheses deeper than the grammar may recurse, or null. Parentheses
// inside string literals do not count.
const char* TooDeep(const char* text)
{
    int depth = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') {
            for (++p; *p && *p != '"'; ++p) {
                if (*p == '\\' && (p[1] == '\\' || p[1] == '"'))
                    ++p;
            }
            if (!*p)
                return nullptr;
        } else if (*p == '(') {
            if (++depth > kMaxNesting)
                return p;
        } else if (*p == ')') {
            // An unmatched ")" can take the count below 0, but the parser stops there and does not
            // reach the parentheses behind it.
            --depth;
        }
    }
    return nullptr;
}

}  // namespace

bool ConditionEvaluator::EvaluateExpression(const char* text, int* result, RegExp::COp* context, int contextKind)
{
    if (!text)
        text = "";
    const char* end = text + std::strlen(text);
    Evaluation e;
    e.context = context;
    e.kind = contextKind;
    e.words = words;

    const char* stoppedAt = TooDeep(text);
    if (!stoppedAt) {
        exp_grammar_t grammar(e);
        sp::parse_info<Iter> info = sp::parse(text, end, grammar.expression);
        // A syntax error is reported in preference to a failed computation: "1 / 0 )" stops at the
        // parenthesis, not at the division.
        if (!info.full)
            stoppedAt = info.stop;
        else if (e.failedAt)
            stoppedAt = e.failedAt;
        else if (e.stack.empty())
            stoppedAt = end;  // nothing to read
    }
    if (stoppedAt) {
        if (!scriptName.empty())
            Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, " eval : %s/%s %s failed\n", fileName.c_str(),
                scriptName.c_str(), text);
        else
            Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "@file : %s %s failed\n", fileName.c_str(),
                text);
        Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "%sstopped at : %s\n\n",
            scriptName.empty() ? "" : " ", stoppedAt);
        return false;
    }
    const variant_t& value = e.stack.back();
    *result = Numeric(value).number;
    std::snprintf(resultText, sizeof resultText, "OK <%s, %i>", value.Display().c_str(),
                  static_cast<int>(e.stack.size()));
    return true;
}
