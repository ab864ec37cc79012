// The opcodes of compiled scripts and the magic numbers of their images, shared by the machine
// (CRunnerImpl) and the assembler (testing/scriptasm). The image format is stated at the top of
// CRunnerImpl.cpp.
//
// An instruction is an opcode and four operand fields a, b, c, d. Most instructions read slots A
// (field a) and B (field b) and write slot D (field d), which may be absent (-1): then the result
// is dropped. Integer rules follow the type letter and the unsigned flag of the slots involved.
#pragma once

#include <cstdint>

// The image header and the heads of the code and import sections.
constexpr uint32_t kScriptImageMagic = 0xd236a22f;
constexpr uint32_t kScriptImageVersion = 0x10000;
constexpr uint32_t kScriptCodeMagic = 0x23d8f294;
constexpr uint32_t kScriptImportMagic = 0x4f5622a2;
constexpr uint32_t kScriptSectionVersion = 9;

enum ScriptOpcode : uint32_t {
    kOpNone = 0,                // does nothing; unknown opcodes are decoded to it
    kOpSetResult = 1,           // the function's result := A (delivered to the caller's D at return)
    kOpNop = 2,                 // does nothing
    kOpJump = 3,                // goes on at instruction b
    kOpJumpIfTrue = 4,          // goes on at instruction b when A is true (not zero)
    kOpJumpIfFalse = 5,         // goes on at instruction b when A is false (zero)
    kOpReturn = 6,              // returns from the script function
    kOpCall = 7,                // calls script function a with its parameters from the stack
    kOpCallNative = 8,          // calls imported function a with b arguments from the stack
    kOpCallNativeVariadic = 9,  // the same, float arguments passed as doubles
    kOpMove = 10,               // D := A
    kOpLoadElement = 11,        // D := element B of A's buffer
    kOpStoreElement = 12,       // element B of A's buffer := C
    kOpCopyText = 13,           // copies the text at B's address to A's address
    kOpPush = 14,               // pushes A on the operand stack
    kOpIgnored15 = 15,          // does nothing
    kOpAdd = 16,                // D := A + B (an address A moves by B elements)
    kOpSub = 17,                // D := A - B (the element distance of two addresses)
    kOpMul = 18,                // D := A * B
    kOpDiv = 19,                // D := A / B
    kOpMod = 20,                // D := A % B
    kOpAssign = 21,             // D := B, then A := D (A alone when D is absent)
    kOpEqual = 22,              // D := A == B
    kOpNotEqual = 23,           // D := A != B
    kOpShiftLeft = 24,          // D := A << B
    kOpShiftRight = 25,         // D := A >> B
    kOpGreater = 26,            // D := A > B
    kOpLess = 27,               // D := A < B
    kOpGreaterEqual = 28,       // D := A >= B
    kOpLessEqual = 29,          // D := A <= B
    kOpBitAnd = 30,             // D := A & B
    kOpBitXor = 31,             // D := A ^ B
    kOpBitOr = 32,              // D := A | B
    kOpLogicalAnd = 33,         // D := A && B
    kOpLogicalOr = 34,          // D := A || B
    kOpIgnored35 = 35,          // does nothing
    kOpMulAssign = 36,          // A *= B, and D := the new A
    kOpDivAssign = 37,          // A /= B, likewise
    kOpModAssign = 38,          // A %= B, likewise
    kOpAddAssign = 39,          // A += B, likewise (an address moves by B elements)
    kOpSubAssign = 40,          // A -= B, likewise
    kOpShiftLeftAssign = 41,    // A <<= B, likewise
    kOpShiftRightAssign = 42,   // A >>= B, likewise
    kOpBitAndAssign = 43,       // A &= B, likewise
    kOpBitXorAssign = 44,       // A ^= B, likewise
    kOpBitOrAssign = 45,        // A |= B, likewise
    kOpAddressOf = 46,          // D := the address of slot a
    kOpLogicalNot = 47,         // D := !A
    kOpComplement = 48,         // D := ~A
    kOpDeref = 49,              // D := the value at A's address
    kOpIgnored50 = 50,          // does nothing
    kOpNegate = 51,             // D := -A
    kOpPreIncrement = 52,       // ++A, and D := the new A
    kOpPreDecrement = 53,       // --A, and D := the new A
    kOpPostIncrement = 54,      // A++, and D := the old A
    kOpPostDecrement = 55,      // A--, and D := the old A

    kLastOpcode = kOpPostDecrement,
};
