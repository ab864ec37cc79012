// A small assembler for compiled-script images, for tests and the sample data. One statement a
// line; '#' starts a comment.
//
//   slot NAME TYPE [OPTION...] [= INIT]   a variable, in slot-index order
//       TYPE     a type letter E F G H I J K, with 'u' appended for unsigned (Gu)
//       OPTION   ref (kind L) | array D[,D...] (kind O) | kind=X | extra=X | word=N | xidx=N
//       INIT     a number (stored by TYPE) | "text" (a text initialiser) | null (a null reference)
//   func NAME [PARAM...]                  a script function starting at the next instruction
//   params NAME PARAM...                  one more parameter list for a function
//   import LIBRARY [NAME...]              a library and the names bound from it
//   LABEL:                                a jump target
//   MNEMONIC OPERAND...                   an instruction (see the table in ScriptAsm.cpp; the opcodes
//                                         are named in foundation/script/ScriptOpcodes.h)
//   op OPCODE A B C D                     any instruction, fields given as they are stored
//
// Operands are slot, label or function names, integers, or '-' for an absent operand (-1).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ScriptAsm {

struct Image {
    std::vector<uint8_t> bytes;
    std::map<std::string, int> slots;      // name -> slot index
    std::map<std::string, int> functions;  // name -> function-table index
};

// Throws std::runtime_error naming the line of the first fault.
Image Assemble(const std::string& source);

}  // namespace ScriptAsm
