// The value contexts of condition expressions. COp resolves names to integers and offers the
// integer operators in a fixed order; CInnerOp gives them their C meaning on 32-bit integers.
// The evaluator computes with variant_t itself and asks the contexts only through LookUp
// (CLookUp), so the operator slots serve the scripts that hold a context as an integer machine.
#pragma once

#include <string>

struct variant_t;

namespace RegExp {

class COp {
public:
    virtual ~COp();
    virtual int GetVar(const std::string& name);
    // Each stores its result in `a`.
    virtual void OpAdd(int& a, const int& b);
    virtual void OpSub(int& a, const int& b);
    virtual void OpMul(int& a, const int& b);
    virtual void OpDiv(int& a, const int& b);
    virtual void OpMod(int& a, const int& b);
    virtual void OpAssign(int& a, const int& b);
    virtual void OpEqual(int& a, const int& b);
    virtual void OpNotEqual(int& a, const int& b);
    virtual void OpGreater(int& a, const int& b);
    virtual void OpGreaterEqual(int& a, const int& b);
    virtual void OpLess(int& a, const int& b);
    virtual void OpLessEqual(int& a, const int& b);
    virtual void OpBitOr(int& a, const int& b);
    virtual void OpOr(int& a, const int& b);
    virtual void OpBitAnd(int& a, const int& b);
    virtual void OpAnd(int& a, const int& b);
    virtual void OpBitXor(int& a, const int& b);
};

// Signed 32-bit integers as in C, except that "+", "-" and "*" wrap instead of overflowing, and a
// division or remainder by 0, or of the smallest integer by -1, leaves `a` as it was (the
// quotient does not exist in 32 bits).
class CInnerOp : public COp {
public:
    void OpAdd(int& a, const int& b) override;
    void OpSub(int& a, const int& b) override;
    void OpMul(int& a, const int& b) override;
    void OpDiv(int& a, const int& b) override;
    void OpMod(int& a, const int& b) override;
    void OpAssign(int& a, const int& b) override;
    void OpEqual(int& a, const int& b) override;
    void OpNotEqual(int& a, const int& b) override;
    void OpGreater(int& a, const int& b) override;
    void OpGreaterEqual(int& a, const int& b) override;
    void OpLess(int& a, const int& b) override;
    void OpLessEqual(int& a, const int& b) override;
    void OpBitOr(int& a, const int& b) override;
    void OpOr(int& a, const int& b) override;
    void OpBitAnd(int& a, const int& b) override;
    void OpAnd(int& a, const int& b) override;
    void OpBitXor(int& a, const int& b) override;
};

// The typed look-up through which the evaluator reads identifiers: true with the value when the
// context knows the name.
class CLookUp {
public:
    virtual ~CLookUp();
    virtual bool LookUp(const std::string& name, variant_t* out) = 0;
};

}  // namespace RegExp
