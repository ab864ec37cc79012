/*
 * Turns line-based assembly text into the byte image of a script. Assemble reads the source once
 * into lists of slots, functions, parameter lists, libraries, labels and instructions, keeping
 * operand names as text. It then numbers the functions and writes the data, code and import
 * sections, looking names up as it goes, so a statement may use a slot, label or function declared
 * further down. Positions in those lists become the numbers in the image, so the order of
 * declarations shapes the output. Fail reports a bad statement by throwing with its source line.
 */
#include "testing/scriptasm/ScriptAsm.h"

#include "foundation/script/ScriptOpcodes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace ScriptAsm {
namespace {

// The letters in fields pair up with the operands as written: with "abd" the first goes to a, the
// second to b, the third to d, and c stays -1. The source may leave out a closing d, so d has to
// stand last in the string.
struct Mnemonic {
    const char* name;
    uint32_t opcode;
    const char* fields;  // which of a, b, c, d the operands fill, in order
};

const Mnemonic kMnemonics[] = {
    {"result", kOpSetResult, "a"},
    {"nop", kOpNop, ""},
    {"jmp", kOpJump, "b"},
    {"jt", kOpJumpIfTrue, "ab"},
    {"jf", kOpJumpIfFalse, "ab"},
    {"ret", kOpReturn, ""},
    {"call", kOpCall, "ad"},
    {"ncall", kOpCallNative, "abd"},
    {"ncallv", kOpCallNativeVariadic, "abd"},
    {"mov", kOpMove, "ad"},
    {"ld", kOpLoadElement, "abd"},
    {"st", kOpStoreElement, "abc"},
    {"strcpy", kOpCopyText, "ab"},
    {"push", kOpPush, "a"},
    {"add", kOpAdd, "abd"},
    {"sub", kOpSub, "abd"},
    {"mul", kOpMul, "abd"},
    {"div", kOpDiv, "abd"},
    {"mod", kOpMod, "abd"},
    {"set", kOpAssign, "abd"},
    {"eq", kOpEqual, "abd"},
    {"ne", kOpNotEqual, "abd"},
    {"shl", kOpShiftLeft, "abd"},
    {"shr", kOpShiftRight, "abd"},
    {"gt", kOpGreater, "abd"},
    {"lt", kOpLess, "abd"},
    {"ge", kOpGreaterEqual, "abd"},
    {"le", kOpLessEqual, "abd"},
    {"and", kOpBitAnd, "abd"},
    {"xor", kOpBitXor, "abd"},
    {"or", kOpBitOr, "abd"},
    {"land", kOpLogicalAnd, "abd"},
    {"lor", kOpLogicalOr, "abd"},
    {"imul", kOpMulAssign, "abd"},
    {"idiv", kOpDivAssign, "abd"},
    {"imod", kOpModAssign, "abd"},
    {"iadd", kOpAddAssign, "abd"},
    {"isub", kOpSubAssign, "abd"},
    {"ishl", kOpShiftLeftAssign, "abd"},
    {"ishr", kOpShiftRightAssign, "abd"},
    {"iand", kOpBitAndAssign, "abd"},
    {"ixor", kOpBitXorAssign, "abd"},
    {"ior", kOpBitOrAssign, "abd"},
    {"addr", kOpAddressOf, "ad"},
    {"not", kOpLogicalNot, "ad"},
    {"cpl", kOpComplement, "ad"},
    {"deref", kOpDeref, "ad"},
    {"neg", kOpNegate, "ad"},
    {"inc", kOpPreIncrement, "ad"},
    {"dec", kOpPreDecrement, "ad"},
    {"postinc", kOpPostIncrement, "ad"},
    {"postdec", kOpPostDecrement, "ad"},
};

// A declared variable as the data section records it. An option left out keeps the value set here,
// so a plain slot is written with kind and extra 'K', word 0 and xidx all ones. Tag 0 with an
// empty init means no initial value.
struct Slot {
    std::string name;
    uint32_t type = 'K', kind = 'K', extra = 'K', word = 0, xidx = 0xFFFFFFFF;
    uint8_t isUnsigned = 0;
    std::vector<uint32_t> dims;
    uint32_t tag = 0;
    std::vector<uint8_t> init;
};

// When text is set, value is ignored and role decides which tables the name is looked up in. An
// operand left out or written "-" ends up as -1. The raw op statement uses one more role, '?',
// which searches slots, labels and functions.
struct Operand {
    std::string text;  // a name to resolve, or empty
    int32_t value = -1;
    char role = 's';  // s slot, l label, f function, n number
};

// The line is kept because names are resolved after the whole source is read, and an unknown one
// must still be reported where it was written. A field's index is its letter minus 'a'.
struct Instr {
    int line;
    uint32_t opcode;
    Operand fields[4];
};

// The order of names matters: it sets the numbers the imported functions get.
struct Library {
    std::string file;
    std::vector<std::string> names;
};

// Throws a runtime_error, which is not a logic_error; ToInt depends on that to let its own failure
// pass its catch clause.
[[noreturn]] void Fail(int line, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The length counts the closing zero: "ab" becomes 03 00 00 00, then 61 62 00.
void Name(std::vector<uint8_t>& out, const std::string& s)
{
    U32(out, uint32_t(s.size() + 1));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// True when strtod reads the whole text, so hex, fractions and words such as inf and nan count as
// numbers too. An operand spelled like that is never looked up as a name; unless it is an integer,
// ToInt then refuses it.
bool IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Base 0 lets the prefix choose: 0x10 is 16 and 010 is 8. The used count refuses trailing
// characters, as in 1.5 or 12x, and the catch turns stoll's exceptions for text without digits or
// out of range into a failure with the line.
int64_t ToInt(int line, const std::string& s)
{
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used, 0);
        if (used != s.size())
            Fail(line, "not an integer: " + s);
        return v;
    } catch (const std::logic_error&) {
        Fail(line, "not an integer: " + s);
    }
}

std::vector<uint8_t> InitBytes(int line, uint32_t type, const std::string& text)
{
    std::vector<uint8_t> b;
    auto put = [&b](const void* p, size_t n) {
        const auto* q = static_cast<const uint8_t*>(p);
        b.insert(b.end(), q, q + n);
    };
    switch (type) {
    case 'E': {
        int8_t v = int8_t(ToInt(line, text));
        put(&v, 1);
        break;
    }
    case 'F': {
        int16_t v = int16_t(ToInt(line, text));
        put(&v, 2);
        break;
    }
    case 'G':
    case 'H': {
        uint32_t v = uint32_t(ToInt(line, text));
        put(&v, 4);
        break;
    }
    case 'I': {
        float v = std::stof(text);
        put(&v, 4);
        break;
    }
    case 'J': {
        double v = std::stod(text);
        put(&v, 8);
        break;
    }
    default: Fail(line, "a slot of this type takes no initial number");
    }
    return b;
}

// Splits one source line at blanks and commas; '#' starts a comment unless it is inside quoted
// text. A blank or comment line gives no tokens, which Assemble skips.
std::vector<std::string> Tokens(int line, const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '#')
            break;
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
            continue;
        }
        if (c == '"') {
            // The opening quote stays in the token and the closing one is dropped, so the caller
            // can tell the text "null" from the word null. Empty text is a token of just the
            // quote.
            std::string s = "\"";
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    char e = text[++i];
                    // An escaped quote or backslash stands for itself, like any character other
                    // than n and t.
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    s += text[i];
                }
                ++i;
            }
            if (i >= text.size())
                Fail(line, "unterminated text");
            ++i;
            out.push_back(s);
            continue;
        }
        // A quote or '=' inside a word does not end it, so the '=' of a slot's initial value needs
        // a blank or comma on both sides.
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != '#' &&
               text[j] != ',')
            ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

// Gives the image bytes together with the slot and function numbers by name. Nothing is returned
// when a statement fails, as the failure is thrown.
Image Assemble(const std::string& source)
{
    std::vector<Slot> slots;
    std::map<std::string, int> slotIndex;
    std::vector<std::pair<std::string, int>> functions;  // name, entry
    std::vector<std::pair<std::string, std::vector<std::string>>> paramLists;
    // Runs parallel to paramLists, so both must grow together; the lists are checked after the
    // reading, and this keeps the line to report.
    std::vector<int> paramLines;
    std::vector<Library> libraries;
    std::map<std::string, int> labels;
    std::vector<Instr> code;

    std::istringstream in(source);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::vector<std::string> t = Tokens(line, raw);
        if (t.empty())
            continue;
        const std::string& head = t[0];
        if (head == "slot") {
            if (t.size() < 3)
                Fail(line, "slot needs a name and a type");
            Slot s;
            s.name = t[1];
            if (slotIndex.count(s.name))
                Fail(line, "slot " + s.name + " declared twice");
            std::string type = t[2];
            // One type letter, with an optional u for unsigned: "Gu" gives type 'G' and isUnsigned
            // 1. The letter itself is not checked here.
            if (type.empty() || type.size() > 2 || (type.size() == 2 && type[1] != 'u'))
                Fail(line, "bad type " + type);
            s.type = uint32_t(type[0]);
            s.isUnsigned = type.size() == 2;
            size_t k = 3;
            // Options apply from left to right, so a kind= after ref or array replaces the kind
            // those set.
            for (; k < t.size() && t[k] != "="; ++k) {
                const std::string& o = t[k];
                if (o == "ref") {
                    s.kind = 'L';
                } else if (o == "array") {
                    s.kind = 'O';
                    // Takes the numbers that follow as dimensions and moves k past them: "array 3
                    // 4" gives dims 3 and 4, and the loop goes on with the next option.
                    while (k + 1 < t.size() && IsNumber(t[k + 1]))
                        s.dims.push_back(uint32_t(ToInt(line, t[++k])));
                } else if (o.rfind("kind=", 0) == 0 && o.size() == 6) {
                    s.kind = uint32_t(o[5]);
                } else if (o.rfind("extra=", 0) == 0 && o.size() == 7) {
                    s.extra = uint32_t(o[6]);
                } else if (o.rfind("word=", 0) == 0) {
                    s.word = uint32_t(ToInt(line, o.substr(5)));
                } else if (o.rfind("xidx=", 0) == 0) {
                    s.xidx = uint32_t(ToInt(line, o.substr(5)));
                } else {
                    Fail(line, "unknown slot option " + o);
                }
            }
            // The loop stopped before the end, so k is at the '=' and exactly one token must
            // follow it.
            if (k < t.size()) {
                if (k + 2 != t.size())
                    Fail(line, "one initial value after '='");
                const std::string& v = t[k + 1];
                if (v == "null") {
                    s.tag = 'c';
                    s.init = {0, 0, 0, 0};
                } else if (!v.empty() && v[0] == '"') {
                    s.tag = 'N';
                    // Skips the marker quote and adds a closing zero: "hi" is stored as 68 69 00.
                    s.init.assign(v.begin() + 1, v.end());
                    s.init.push_back(0);
                } else {
                    s.tag = s.type;
                    s.init = InitBytes(line, s.type, v);
                }
            }
            slotIndex[s.name] = int(slots.size());
            slots.push_back(std::move(s));
        } else if (head == "func") {
            if (t.size() < 2)
                Fail(line, "func needs a name");
            // The entry is the index of the next instruction to be read, so a func line stands
            // directly before its code.
            functions.emplace_back(t[1], int(code.size()));
            if (t.size() > 2) {
                paramLists.emplace_back(t[1], std::vector<std::string>(t.begin() + 2, t.end()));
                paramLines.push_back(line);
            }
        } else if (head == "params") {
            if (t.size() < 2)
                Fail(line, "params needs a function");
            // Unlike func, this records a list even when no slots are named, and it may name an
            // imported function or one declared later.
            paramLists.emplace_back(t[1], std::vector<std::string>(t.begin() + 2, t.end()));
            paramLines.push_back(line);
        } else if (head == "import") {
            if (t.size() < 2)
                Fail(line, "import needs a library");
            libraries.push_back({t[1], std::vector<std::string>(t.begin() + 2, t.end())});
        } else if (head.size() > 1 && head.back() == ':' && t.size() == 1) {
            // A label is an instruction index, not a byte offset. One at the end of the source
            // equals the instruction count, and a label defined again takes the later place.
            labels[head.substr(0, head.size() - 1)] = int(code.size());
        } else if (head == "op") {
            if (t.size() != 6)
                Fail(line, "op needs an opcode and four fields");
            Instr ins{line, uint32_t(ToInt(line, t[1])), {}};
            for (int f = 0; f < 4; ++f) {
                Operand& o = ins.fields[f];
                // The raw form does not know what its fields mean, so a name in it may be a slot,
                // a label or a function.
                o.role = '?';
                if (t[f + 2] == "-")
                    o.value = -1;
                else if (IsNumber(t[f + 2]))
                    o.value = int32_t(ToInt(line, t[f + 2]));
                else
                    o.text = t[f + 2];
            }
            code.push_back(ins);
        } else {
            const Mnemonic* m = nullptr;
            for (const Mnemonic& x : kMnemonics) {
                if (head == x.name)
                    m = &x;
            }
            if (!m)
                Fail(line, "unknown statement " + head);
            size_t n = std::strlen(m->fields);
            size_t given = t.size() - 1;
            // Takes the full operand count, or one fewer when the last field is d: "add x y"
            // passes and leaves d at -1. With no operands declared, given + 1 can't equal 0, so
            // the index n - 1 is not reached.
            if (!(given == n || (given + 1 == n && m->fields[n - 1] == 'd')))
                Fail(line, std::string(m->name) + " takes " + std::to_string(n) + " operands");
            Instr ins{line, m->opcode, {}};
            for (size_t k = 1; k < t.size(); ++k) {
                char field = m->fields[k - 1];
                // Operands land by letter, not by position: in "call f r", f fills field 0 and r
                // fills field 3.
                Operand& o = ins.fields[field - 'a'];
                const std::string& v = t[k];
                bool isCall = m->opcode == kOpCall || m->opcode == kOpCallNative || m->opcode == kOpCallNativeVariadic;
                bool isJump = m->opcode == kOpJump || m->opcode == kOpJumpIfTrue || m->opcode == kOpJumpIfFalse;
                // The a of a call is a function, the b of a jump a label, and the b of a native
                // call a plain number, for which resolve accepts no name. The rest are slots.
                o.role = field == 'a' && isCall   ? 'f'
                         : field == 'b' && isJump ? 'l'
                         : field == 'b' && isCall ? 'n'
                                                  : 's';
                if (v == "-")
                    o.value = -1;
                else if (IsNumber(v))
                    o.value = int32_t(ToInt(line, v));
                else
                    o.text = v;
            }
            code.push_back(ins);
        }
    }

    // Function table: the script's own functions, then every imported name.
    Image image;
    // The counter advances even when emplace finds the name taken. The first declaration keeps the
    // name, so a script function wins over an import of the same name, and the numbers still match
    // the positions in the import section.
    int next = 0;
    for (auto& f : functions)
        image.functions.emplace(f.first, next++);
    for (auto& lib : libraries) {
        for (auto& n : lib.names)
            image.functions.emplace(n, next++);
    }
    const int total = next;
    image.slots = slotIndex;

    // Looks a name up in the tables its role allows. With role '?' a slot is tried first, then a
    // label, then a function, so a name shared between them means the slot.
    auto resolve = [&](const Instr& ins, Operand& o) -> int32_t {
        if (o.text.empty())
            return o.value;
        if ((o.role == 's' || o.role == '?') && slotIndex.count(o.text))
            return slotIndex[o.text];
        if ((o.role == 'l' || o.role == '?') && labels.count(o.text))
            return labels[o.text];
        if ((o.role == 'f' || o.role == '?') && image.functions.count(o.text))
            return image.functions[o.text];
        Fail(ins.line, "unknown name " + o.text);
    };

    std::vector<uint8_t> data;
    U32(data, 0);
    U32(data, 0);
    U32(data, uint32_t(slots.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        U32(data, uint32_t(i));
        U32(data, s.type);
        U32(data, s.kind);
        U32(data, s.extra);
        U32(data, uint32_t(s.dims.size()));
        for (uint32_t d : s.dims)
            U32(data, d);
        U32(data, s.word);
        data.push_back(s.isUnsigned);
        U32(data, s.xidx);
        U32(data, s.tag);
        data.push_back(0);
        // No length goes before the initial bytes, so a change to them must keep to what the tag
        // says. A slot record takes 34 bytes, plus 4 for each dimension, plus these: a G slot with
        // an initial number takes 38.
        data.insert(data.end(), s.init.begin(), s.init.end());
    }
    // Without slots the section ends at the slot count, and the parameter lists are neither
    // checked nor written.
    if (!slots.empty()) {
        U32(data, uint32_t(paramLists.size()));
        for (size_t l = 0; l < paramLists.size(); ++l) {
            auto& p = paramLists[l];
            auto f = image.functions.find(p.first);
            if (f == image.functions.end())
                Fail(paramLines[l], "parameters for unknown function " + p.first);
            U32(data, uint32_t(f->second));
            U32(data, uint32_t(p.second.size()));
            for (auto& name : p.second) {
                auto s = slotIndex.find(name);
                if (s == slotIndex.end())
                    Fail(paramLines[l], "unknown parameter slot " + name);
                U32(data, uint32_t(s->second));
            }
        }
    }

    std::vector<uint8_t> text;
    U32(text, kScriptCodeMagic);
    U32(text, kScriptSectionVersion);
    U32(text, uint32_t(code.size()));
    // An instruction is 20 bytes: the opcode and the four fields, with -1 written as FF FF FF FF.
    // Unknown operand names come to light here.
    for (Instr& ins : code) {
        U32(text, ins.opcode);
        for (Operand& o : ins.fields)
            U32(text, uint32_t(resolve(ins, o)));
    }

    std::vector<uint8_t> imports;
    U32(imports, kScriptImportMagic);
    U32(imports, kScriptSectionVersion);
    // The total counts the script's functions and the imported names, repeated ones included, so
    // it agrees with the lists that follow.
    U32(imports, uint32_t(total));
    U32(imports, uint32_t(functions.size()));
    for (auto& f : functions) {
        Name(imports, f.first);
        U32(imports, uint32_t(f.second));
    }
    U32(imports, uint32_t(libraries.size()));
    for (auto& lib : libraries) {
        Name(imports, lib.file);
        U32(imports, uint32_t(lib.names.size()));
        for (auto& n : lib.names)
            Name(imports, n);
    }

    // The header holds the three section sizes, which is why the sections are built apart first.
    // It is 20 bytes long, and the sections must follow in the order of their sizes: data, code,
    // imports.
    auto& b = image.bytes;
    U32(b, kScriptImageMagic);
    U32(b, kScriptImageVersion);
    U32(b, uint32_t(data.size()));
    U32(b, uint32_t(text.size()));
    U32(b, uint32_t(imports.size()));
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), text.begin(), text.end());
    b.insert(b.end(), imports.begin(), imports.end());
    return image;
}

}  // namespace ScriptAsm
