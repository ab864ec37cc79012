/*
 * Supplies the integer operators for evaluating expressions. Each operator takes the left operand
 * by reference and overwrites it with the result. The base class COp does nothing and leaves the
 * operand alone, while CInnerOp does the arithmetic, comparisons and logic, guarding the cases
 * that C++ leaves undefined.
 */
#include "behavior/conditions/COp.h"

#include <climits>
#include <cstdint>

namespace RegExp {

COp::~COp() = default;
int COp::GetVar(const std::string&)
{
    // In the base class every name reads as zero.
    return 0;
}
void COp::OpAdd(int&, const int&) {}
void COp::OpSub(int&, const int&) {}
void COp::OpMul(int&, const int&) {}
void COp::OpDiv(int&, const int&) {}
void COp::OpMod(int&, const int&) {}
void COp::OpAssign(int&, const int&) {}
void COp::OpEqual(int&, const int&) {}
void COp::OpNotEqual(int&, const int&) {}
void COp::OpGreater(int&, const int&) {}
void COp::OpGreaterEqual(int&, const int&) {}
void COp::OpLess(int&, const int&) {}
void COp::OpLessEqual(int&, const int&) {}
void COp::OpBitOr(int&, const int&) {}
void COp::OpOr(int&, const int&) {}
void COp::OpBitAnd(int&, const int&) {}
void COp::OpAnd(int&, const int&) {}
void COp::OpBitXor(int&, const int&) {}

namespace {

int Wrap(uint32_t value)
{
    // Signed overflow is undefined, so the callers calculate unsigned and convert back: INT_MAX +
    // 1 becomes INT_MIN.
    return static_cast<int>(static_cast<int32_t>(value));
}

bool QuotientExists(int a, int b)
{
    // INT_MIN / -1 does not fit an int and is as undefined as dividing by zero.
    return b != 0 && !(a == INT_MIN && b == -1);
}

}  // namespace

void CInnerOp::OpAdd(int& a, const int& b)
{
    a = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
void CInnerOp::OpSub(int& a, const int& b)
{
    a = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
void CInnerOp::OpMul(int& a, const int& b)
{
    a = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
void CInnerOp::OpDiv(int& a, const int& b)
{
    // Without a quotient the left operand stays, so 7 / 0 leaves 7.
    if (QuotientExists(a, b))
        a = a / b;
}
void CInnerOp::OpMod(int& a, const int& b)
{
    // The same test guards the remainder, so 7 % 0 also leaves 7.
    if (QuotientExists(a, b))
        a = a % b;
}
void CInnerOp::OpAssign(int& a, const int& b)
{
    a = b;
}
void CInnerOp::OpEqual(int& a, const int& b)
{
    a = a == b;
}
void CInnerOp::OpNotEqual(int& a, const int& b)
{
    a = a != b;
}
void CInnerOp::OpGreater(int& a, const int& b)
{
    a = a > b;
}
void CInnerOp::OpGreaterEqual(int& a, const int& b)
{
    a = a >= b;
}
void CInnerOp::OpLess(int& a, const int& b)
{
    a = a < b;
}
void CInnerOp::OpLessEqual(int& a, const int& b)
{
    a = a <= b;
}
void CInnerOp::OpBitOr(int& a, const int& b)
{
    a = a | b;
}
void CInnerOp::OpOr(int& a, const int& b)
{
    // Both operands are already evaluated, so nothing is short-circuited. The result is 0 or 1: 4
    // and 0 give 1 here but 4 in OpBitOr.
    a = a || b;
}
void CInnerOp::OpBitAnd(int& a, const int& b)
{
    a = a & b;
}
void CInnerOp::OpAnd(int& a, const int& b)
{
    a = a && b;
}
void CInnerOp::OpBitXor(int& a, const int& b)
{
    a = a ^ b;
}

CLookUp::~CLookUp() = default;

}  // namespace RegExp
