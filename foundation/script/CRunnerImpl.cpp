// The compiled-script image, as Load reads it. Every number is a 32-bit little-endian word unless
// said otherwise; "name" is a length L (the NUL included) followed by L bytes holding a NUL.
//
//   header     magic kScriptImageMagic, version kScriptImageVersion, then the sizes of the data,
//              code and import sections (each above 0); the sections follow in that order and the
//              image ends with them (20 + the three sizes bytes in all)
//   data       8 bytes not read, the slot count N (N <= 0: nothing more is read), N slot records,
//              then the parameter lists: their count, and for each a function-table index, a slot
//              count and that many slot indices (a function may get several lists; they join)
//     slot     index (below N), type letter, kind letter, extra letter, dimension count, the
//              dimensions, word, unsigned flag (1 byte), extra index, initial-value tag, 1 byte not
//              read, then the initial value the tag announces:
//                'E' 1 byte, 'F' 2 bytes, 'G' 'H' 'I' 4 bytes, 'J' 8 bytes: the value itself;
//                'N' a NUL-terminated text (the slot becomes a reference to it, type 'E');
//                'c' 4 bytes not read (the slot becomes a null reference, type 'K');
//                any other tag: no value, the slot starts at zero
//              Type letters: E int8, F int16, G and H int32, I float, J double, K none. Kind
//              letters: K scalar, L reference, O array (a buffer of dimension 0 times the type's
//              width is allocated and the slot holds its address).
//   code       magic kScriptCodeMagic, version kScriptSectionVersion, the instruction count, then
//              each instruction as opcode (ScriptOpcodes.h) and the operand fields a, b, c, d
//              (signed), 20 bytes; the section holds exactly these
//   import     magic kScriptImportMagic, version kScriptSectionVersion, the size of the function
//              table (0: nothing more is read), the count of the script's own functions and for
//              each its name and first instruction, then the library count and for each library
//              its file name, a name count and the names it binds. A file name starting with '@'
//              binds methods (GetMethodAddress); a library without names is not loaded. The table
//              is the own functions, then every imported name in order, and must be full.
//
// Each operand is checked against its role (OperandRoles) before the image is accepted.
#include "foundation/script/CRunnerImpl.h"

#include "foundation/script/ScriptLibraries.h"
#include "foundation/script/ScriptLog.h"
#include "foundation/script/ScriptOpcodes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

using namespace ScriptView;

namespace {

// Handlers of decoded instructions beyond the opcodes (up to kLastOpcode): the common 32-bit
// integer forms, whose typed rules reduce to plain arithmetic on the stored bits.
enum FastCode : uint32_t {
    kFastJumpIfInt = kLastOpcode + 1,  // kOpJumpIfTrue on a 'G'/'H' scalar
    kFastJumpIfNotInt,                 // kOpJumpIfFalse on a 'G'/'H' scalar
    kFastAddInt,                       // kOpAdd with A, B and D 'G'/'H' scalars
    kFastSubInt,                       // kOpSub likewise
    kFastMoveInt,                      // kOpMove with A and D 'G'/'H' scalars
    kFastGtInt,                        // kOpGreater to kOpLessEqual (in their order) on signed 'G'/'H' scalars
    kFastLtInt,
    kFastGeInt,
    kFastLeInt,
    kFastAddToInt,    // kOpAddAssign with A and B 'G'/'H' scalars
    kFastSubFromInt,  // kOpSubAssign likewise
    kFastIncInt,      // kOpPreIncrement on a 'G'/'H' scalar
    kFastDecInt,      // kOpPreDecrement likewise
    // A signed comparison (kFastGtInt to kFastLeInt) into a slot that the next instruction, a
    // kFastJumpIfInt or kFastJumpIfNotInt, tests: both in one dispatch. The second instruction
    // keeps its own form for jumps that land on it.
    kFusedGtJumpIfInt,
    kFusedLtJumpIfInt,
    kFusedGeJumpIfInt,
    kFusedLeJumpIfInt,
    kFusedGtJumpIfNotInt,
    kFusedLtJumpIfNotInt,
    kFusedGeJumpIfNotInt,
    kFusedLeJumpIfNotInt,
    kCodeCount
};
static_assert(kOpLess == kOpGreater + 1 && kOpGreaterEqual == kOpGreater + 2 && kOpLessEqual == kOpGreater + 3,
              "the fast comparisons follow the comparison opcodes' order");
static_assert(uint32_t(kFastJumpIfInt) > uint32_t(kLastOpcode), "fast handlers are numbered beyond the opcodes");

// Operand roles per opcode, one letter per field a, b, c, d:
// S slot, s slot or -1, J jump target, F script function, N imported name, C count, - unused.
const char* OperandRoles(uint32_t opcode)
{
    switch (opcode) {
    case kOpSetResult:
    case kOpPush: return "S---";
    case kOpJump: return "-J--";
    case kOpJumpIfTrue:
    case kOpJumpIfFalse: return "SJ--";
    case kOpCall: return "F--s";
    case kOpCallNative:
    case kOpCallNativeVariadic: return "NC-s";
    case kOpMove:
    case kOpAddressOf:
    case kOpLogicalNot:
    case kOpComplement:
    case kOpDeref:
    case kOpNegate:
    case kOpPreIncrement:
    case kOpPreDecrement:
    case kOpPostIncrement:
    case kOpPostDecrement: return "S--s";
    case kOpLoadElement: return "Ss-s";
    case kOpStoreElement: return "SsS-";
    case kOpCopyText: return "SS--";
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDiv:
    case kOpMod:
    case kOpAssign:
    case kOpEqual:
    case kOpNotEqual:
    case kOpShiftLeft:
    case kOpShiftRight:
    case kOpGreater:
    case kOpLess:
    case kOpGreaterEqual:
    case kOpLessEqual:
    case kOpBitAnd:
    case kOpBitXor:
    case kOpBitOr:
    case kOpLogicalAnd:
    case kOpLogicalOr:
    case kOpMulAssign:
    case kOpDivAssign:
    case kOpModAssign:
    case kOpAddAssign:
    case kOpSubAssign:
    case kOpShiftLeftAssign:
    case kOpShiftRightAssign:
    case kOpBitAndAssign:
    case kOpBitXorAssign:
    case kOpBitOrAssign: return "SS-s";
    default: return "----";  // kOpNone, kOpNop, kOpReturn, the ignored opcodes and unknown ones
    }
}

// The step budget in a local while the loop runs (a member would be stored at every
// instruction), handed back to the member however the loop ends.
struct StepBudget {
    explicit StepBudget(uint64_t& member) : member(member), left(member) {}
    ~StepBudget() { member = left; }
    uint64_t& member;
    uint64_t left;
};

bool IsIntScalar(const ScriptSlot* s)
{
    return s && s->IsScalar() && (s->type == 'G' || s->type == 'H');
}

uint32_t IntWidth(uint32_t type)
{
    switch (type) {
    case 'E': return 1;
    case 'F': return 2;
    case 'G':
    case 'H': return 4;
    default: return 0;
    }
}

uint32_t LoadBits(const ScriptSlot& s, uint32_t width)
{
    uint32_t v = 0;
    std::memcpy(&v, s.value, width);
    return v;
}

void StoreBits(ScriptSlot& s, uint32_t v, uint32_t width)
{
    std::memcpy(s.value, &v, width);
}

// Width of a slot's value as the compound and step instructions write it.
uint32_t SlotWidth(const ScriptSlot& s)
{
    return s.IsScalar() ? ValueWidth(s.type) : 4;
}

// x op y for one integer width; false on division by zero.
template <class T>
bool IntOp(uint32_t op, T x, T y, T& r)
{
    using U = std::make_unsigned_t<T>;
    switch (op) {
    case kOpAdd: r = T(U(uint64_t(x) + uint64_t(y))); return true;
    case kOpSub: r = T(U(uint64_t(x) - uint64_t(y))); return true;
    case kOpMul: r = T(U(uint64_t(x) * uint64_t(y))); return true;
    case kOpDiv:
    case kOpMod:
        if (y == 0)
            return false;
        if (std::is_signed<T>::value && y == T(-1))
            r = op == kOpDiv ? T(U(0) - U(x)) : T(0);  // the one quotient that overflows
        else
            r = op == kOpDiv ? T(x / y) : T(x % y);
        return true;
    default: return false;
    }
}

template <class T>
bool IntArith(uint32_t op, T x, T y, ScriptSlot& d)
{
    T r{};
    if (!IntOp<T>(op, x, y, r))
        return false;
    d.Put(r);
    return true;
}

}  // namespace

// Bounds-checked little-endian reading of one section.
class CRunnerImpl::Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    size_t Left() const { return n_ - pos_; }
    size_t Size() const { return n_; }
    bool U32(uint32_t& v)
    {
        if (Left() < 4)
            return false;
        std::memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u = 0;
        if (!U32(u))
            return false;
        v = int32_t(u);
        return true;
    }
    bool Bytes(void* out, size_t n)
    {
        if (Left() < n)
            return false;
        std::memcpy(out, p_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (Left() < n)
            return false;
        pos_ += n;
        return true;
    }
    // A text NUL-terminated before the end of the section.
    bool Text(std::string& out)
    {
        const void* nul = std::memchr(p_ + pos_, 0, Left());
        if (!nul)
            return false;
        size_t len = size_t(static_cast<const uint8_t*>(nul) - (p_ + pos_));
        out.assign(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len + 1;
        return true;
    }
    // A length-prefixed name, NUL-terminated within its L bytes.
    bool Name(std::string& out)
    {
        uint32_t len = 0;
        if (!U32(len) || len == 0 || Left() < len)
            return false;
        const void* nul = std::memchr(p_ + pos_, 0, len);
        if (!nul)
            return false;
        out.assign(reinterpret_cast<const char*>(p_ + pos_), size_t(static_cast<const uint8_t*>(nul) - (p_ + pos_)));
        pos_ += len;
        return true;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

CRunnerImpl::CRunnerImpl(const ScriptEnvironment& env) : env_(env), memory_(*env.handles), stack_(128) {}

CRunnerImpl::~CRunnerImpl() = default;

bool CRunnerImpl::Refuse(const std::string& why)
{
    error_ = "image refused: " + why;
    ScriptLogError(error_);
    return false;
}

bool CRunnerImpl::Load(const void* image, size_t size)
{
    loaded_ = false;
    const uint8_t* p = static_cast<const uint8_t*>(image);
    if (!p || size < 20)
        return Refuse("shorter than its header");
    Reader header(p, 20);
    uint32_t magic = 0, version = 0;
    int32_t dataSize = 0, codeSize = 0, importSize = 0;
    header.U32(magic);
    header.U32(version);
    header.I32(dataSize);
    header.I32(codeSize);
    header.I32(importSize);
    if (magic != kScriptImageMagic)
        return Refuse("not a compiled script (magic)");
    if (version != kScriptImageVersion)
        return Refuse("unknown version " + std::to_string(version));
    if (dataSize <= 0 || codeSize <= 0 || importSize <= 0)
        return Refuse("empty section");
    if (uint64_t(20) + uint64_t(dataSize) + uint64_t(codeSize) + uint64_t(importSize) != size)
        return Refuse("size " + std::to_string(size) + " does not match its sections");
    Reader data(p + 20, size_t(dataSize));
    Reader code(p + 20 + dataSize, size_t(codeSize));
    Reader imports(p + 20 + dataSize + codeSize, size_t(importSize));
    bool ok = LoadData(data);
    ok = ok && LoadCode(code);
    ok = ok && LoadImports(imports);
    ok = ok && Validate();
    if (!ok)
        return false;
    slotsAddress_ = memory_.MapSlots(slots_);
    textResults_.assign(entries_.size(), 0);
    active_.assign(entries_.size(), 0);
    Decode();
    loaded_ = true;
    return true;
}

bool CRunnerImpl::LoadData(Reader& r)
{
    if (r.Size() < 12)
        return Refuse("data section too short");
    int32_t n = 0;
    r.Skip(8);
    r.I32(n);
    if (n <= 0)
        return true;
    // Every slot record takes at least 34 bytes (no dimensions, no initial value): a larger count
    // cannot be honest.
    if (uint64_t(n) > r.Left() / 34)
        return Refuse("slot count " + std::to_string(n) + " exceeds the data section");
    slots_.assign(size_t(n), ScriptSlot{});
    uint64_t asked = 0;  // bytes the slots asked for so far
    auto overLimit = [&](uint64_t bytes) {
        asked += bytes;
        return asked > kMaxImageBytes;
    };
    auto refuseTotal = [&](const char* what, uint32_t index) {
        return Refuse(std::string(what) + " of slot " + std::to_string(index) + " brings the memory asked for to " +
                      std::to_string(asked) + " bytes in all, more than " + std::to_string(kMaxImageBytes));
    };
    for (int32_t i = 0; i < n; ++i) {
        uint32_t index = 0, type = 0, kind = 0, extra = 0, dimCount = 0, word = 0, extraIndex = 0, tag = 0;
        uint8_t isUnsigned = 0;
        if (!r.U32(index) || !r.U32(type) || !r.U32(kind) || !r.U32(extra) || !r.U32(dimCount))
            return Refuse("slot record " + std::to_string(i) + " cut short");
        if (index >= uint32_t(n))
            return Refuse("slot record " + std::to_string(i) + " names slot " + std::to_string(index));
        if (dimCount > r.Left() / 4)
            return Refuse("slot " + std::to_string(index) + " has more dimensions than bytes");
        ScriptSlot& s = slots_[index];
        s.dims.assign(dimCount, 0);
        for (uint32_t k = 0; k < dimCount; ++k)
            r.U32(s.dims[k]);
        if (!r.U32(word) || !r.Bytes(&isUnsigned, 1) || !r.U32(extraIndex) || !r.U32(tag) || !r.Skip(1))
            return Refuse("slot " + std::to_string(index) + " cut short");
        s.type = type;
        s.kind = kind;
        s.extraLetter = extra;
        s.extraWord = word;
        s.isUnsigned = isUnsigned;
        s.slotIndex = int32_t(index);
        s.extraIndex = int32_t(extraIndex);
        std::memset(s.value, 0, sizeof s.value);
        if (kind == ScriptLetter::kArray) {
            uint64_t bytes = s.dims.empty() ? 0 : uint64_t(s.dims[0]) * ValueWidth(type);
            if (bytes > kMaxArrayBytes)
                return Refuse("array slot " + std::to_string(index) + " asks for " + std::to_string(bytes) + " bytes");
            if (overLimit(bytes))
                return refuseTotal("array", index);
            s.Put(memory_.Allocate(uint32_t(bytes)));
        }
        bool ok = true;
        switch (tag) {
        case 'E': ok = r.Bytes(s.value, 1); break;
        case 'F': ok = r.Bytes(s.value, 2); break;
        case 'G':
        case 'H':
        case 'I': ok = r.Bytes(s.value, 4); break;
        case 'J': ok = r.Bytes(s.value, 8); break;
        case 'N': {
            std::string text;
            ok = r.Text(text);
            if (ok && overLimit(text.size() + 1))
                return refuseTotal("text", index);
            if (ok) {
                s.kind = ScriptLetter::kReference;
                s.type = ScriptLetter::kInt8;
                s.Put(uint64_t(memory_.AddText(text)));
            }
            break;
        }
        case 'c':
            ok = r.Skip(4);
            s.kind = ScriptLetter::kReference;
            s.type = ScriptLetter::kNone;
            s.Put(uint64_t(0));
            break;
        default: break;
        }
        if (!ok)
            return Refuse("initial value of slot " + std::to_string(index) + " cut short");
    }
    uint32_t lists = 0;
    if (!r.U32(lists))
        return Refuse("parameter lists missing");
    if (lists > r.Left() / 8)
        return Refuse("more parameter lists than bytes");
    for (uint32_t l = 0; l < lists; ++l) {
        uint32_t function = 0, count = 0;
        if (!r.U32(function) || !r.U32(count) || count > r.Left() / 4)
            return Refuse("parameter list " + std::to_string(l) + " cut short");
        std::vector<int32_t> list(count);
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t slot = 0;
            r.U32(slot);
            if (slot >= uint32_t(n))
                return Refuse("parameter list " + std::to_string(l) + " names slot " + std::to_string(slot));
            list[k] = int32_t(slot);
        }
        pendingParams_.emplace_back(function, std::move(list));
    }
    return true;
}

bool CRunnerImpl::LoadCode(Reader& r)
{
    uint32_t magic = 0, version = 0, count = 0;
    if (!r.U32(magic) || !r.U32(version) || !r.U32(count))
        return Refuse("code section too short");
    if (magic != kScriptCodeMagic || version != kScriptSectionVersion)
        return Refuse("code section has a wrong magic or version");
    if (uint64_t(count) * 20 != r.Left())
        return Refuse("code section does not hold exactly " + std::to_string(count) + " instructions");
    code_.resize(count);
    for (Instruction& in : code_) {
        r.U32(in.opcode);
        r.I32(in.a);
        r.I32(in.b);
        r.I32(in.c);
        r.I32(in.d);
    }
    return true;
}

bool CRunnerImpl::LoadImports(Reader& r)
{
    uint32_t magic = 0, version = 0, total = 0;
    if (r.Size() < 16 || !r.U32(magic) || !r.U32(version) || !r.U32(total))
        return Refuse("import section too short");
    if (magic != kScriptImportMagic || version != kScriptSectionVersion)
        return Refuse("import section has a wrong magic or version");
    if (total == 0)
        return true;
    // Every entry takes at least 5 bytes.
    if (total > r.Left() / 5)
        return Refuse("function count " + std::to_string(total) + " exceeds the import section");
    entries_.assign(total, ScriptEntry{});
    uint32_t own = 0;
    if (!r.U32(own) || own > total)
        return Refuse("count of script functions out of range");
    for (uint32_t i = 0; i < own; ++i) {
        if (!r.Name(entries_[i].name) || !r.U32(entries_[i].value))
            return Refuse("script function " + std::to_string(i) + " cut short");
        if (entries_[i].value >= code_.size())
            return Refuse("function \"" + entries_[i].name + "\" starts outside the code");
    }
    ownFunctions_ = own;
    uint32_t next = own;
    uint32_t libraries = 0;
    if (!r.U32(libraries))
        return Refuse("library count missing");
    bool ok = true;
    for (uint32_t l = 0; l < libraries; ++l) {
        std::string file;
        uint32_t count = 0;
        if (!r.Name(file) || !r.U32(count))
            return Refuse("library record " + std::to_string(l) + " cut short");
        if (count > total - next)
            return Refuse("library \"" + file + "\" names more functions than the table holds");
        std::vector<std::string> names(count);
        for (std::string& name : names) {
            if (!r.Name(name))
                return Refuse("imported name of \"" + file + "\" cut short");
        }
        if (count == 0)
            continue;  // a library without names is not loaded
        uint32_t callKind = 0;
        std::string module = file;
        if (!module.empty() && module[0] == '@') {
            callKind = 2;
            module.erase(0, 1);
        }
        bool bound = ScriptLibraries::IsAllowed(module) && env_.kalvent;
        if (!ScriptLibraries::IsAllowed(module))
            ok = Refuse("library \"" + file + "\" is not one of the program's modules");
        else if (!env_.kalvent)
            ok = Refuse("library \"" + file + "\" cannot be bound: Kalvent is not available");
        for (const std::string& name : names) {
            ScriptEntry& e = entries_[next++];
            e.name = name;
            e.callKind = callKind;
            if (!bound)
                continue;
            if (callKind == 2) {
                if (!env_.kalvent->GetMethodAddress)
                    continue;  // no lookup export: the name stays unbound
                void* address = env_.kalvent->GetMethodAddress(name.c_str());
                e.native = static_cast<const ScriptNative*>(address);
            } else {
                e.native = ScriptLibraries::Export(*env_.kalvent, name);
            }
            if (!e.native)
                ok = Refuse("\"" + file + "\" has no function \"" + name + "\"");
            else
                e.value = 0;
        }
    }
    if (next != total)
        return Refuse("function table holds " + std::to_string(next) + " names, not " + std::to_string(total));
    return ok;
}

bool CRunnerImpl::Validate()
{
    params_.assign(entries_.size(), {});
    for (auto& p : pendingParams_) {
        if (p.first >= ownFunctions_)
            return Refuse("parameter list for function index " + std::to_string(p.first) +
                          ", which is not a script function");
        auto& list = params_[p.first];
        list.insert(list.end(), p.second.begin(), p.second.end());
    }
    pendingParams_.clear();
    const int64_t slots = int64_t(slots_.size());
    for (size_t i = 0; i < code_.size(); ++i) {
        const Instruction& in = code_[i];
        const char* roles = OperandRoles(in.opcode);
        const int32_t fields[4] = {in.a, in.b, in.c, in.d};
        for (int f = 0; f < 4; ++f) {
            int32_t v = fields[f];
            bool good = true;
            switch (roles[f]) {
            case 'S': good = v >= 0 && v < slots; break;
            case 's': good = v == -1 || (v >= 0 && v < slots); break;
            case 'J': good = v >= 0 && size_t(v) < code_.size(); break;
            case 'F': good = v >= 0 && uint32_t(v) < ownFunctions_; break;
            case 'N': good = v >= 0 && uint32_t(v) >= ownFunctions_ && size_t(v) < entries_.size(); break;
            case 'C': good = v >= 0 && v <= 1024; break;
            default: break;
            }
            if (!good)
                return Refuse("instruction " + std::to_string(i) + " (opcode " + std::to_string(in.opcode) +
                              ") has operand " + "abcd"[f] + " = " + std::to_string(v) + " out of range");
        }
    }
    return true;
}

const std::vector<int32_t>& CRunnerImpl::Params(size_t function) const
{
    static const std::vector<int32_t> none;
    return function < params_.size() ? params_[function] : none;
}

void CRunnerImpl::Decode()
{
    ops_.resize(code_.size());
    auto slot = [this](int32_t i) { return i >= 0 && size_t(i) < slots_.size() ? &slots_[size_t(i)] : nullptr; };
    for (size_t i = 0; i < code_.size(); ++i) {
        const Instruction& in = code_[i];
        const char* roles = OperandRoles(in.opcode);
        Op op{in.opcode, in.opcode, in.a, in.b, in.c, in.d, nullptr, nullptr, nullptr, nullptr};
        if (roles[0] == 'S')
            op.A = slot(in.a);
        if (roles[1] == 'S' || roles[1] == 's')
            op.B = slot(in.b);
        if (roles[2] == 'S')
            op.C = slot(in.c);
        if (roles[3] == 's')
            op.D = slot(in.d);
        if (in.opcode > kLastOpcode)
            op.code = kOpNone;
        // Slot descriptions never change after loading, so the typed rules can be settled now.
        switch (in.opcode) {
        case kOpJumpIfTrue:
        case kOpJumpIfFalse:
            if (IsIntScalar(op.A))
                op.code = in.opcode == kOpJumpIfTrue ? kFastJumpIfInt : kFastJumpIfNotInt;
            break;
        case kOpMove:
            if (IsIntScalar(op.A) && IsIntScalar(op.D))
                op.code = kFastMoveInt;
            break;
        case kOpAdd:
        case kOpSub:
            if (IsIntScalar(op.A) && IsIntScalar(op.B) && IsIntScalar(op.D))
                op.code = in.opcode == kOpAdd ? kFastAddInt : kFastSubInt;
            break;
        case kOpGreater:
        case kOpLess:
        case kOpGreaterEqual:
        case kOpLessEqual:
            if (IsIntScalar(op.A) && IsIntScalar(op.B) && !op.A->isUnsigned && !op.B->isUnsigned)
                op.code = kFastGtInt + (in.opcode - kOpGreater);
            break;
        case kOpAddAssign:
        case kOpSubAssign:
            if (IsIntScalar(op.A) && IsIntScalar(op.B))
                op.code = in.opcode == kOpAddAssign ? kFastAddToInt : kFastSubFromInt;
            break;
        case kOpPreIncrement:
        case kOpPreDecrement:
            if (IsIntScalar(op.D ? op.D : op.A))
                op.code = in.opcode == kOpPreIncrement ? kFastIncInt : kFastDecInt;
            break;
        default: break;
        }
        ops_[i] = op;
    }
    for (size_t i = 0; i + 1 < ops_.size(); ++i) {
        Op& cmp = ops_[i];
        const Op& jump = ops_[i + 1];
        if (cmp.code < kFastGtInt || cmp.code > kFastLeInt || !cmp.D || jump.A != cmp.D)
            continue;
        if (jump.code == kFastJumpIfInt)
            cmp.code = kFusedGtJumpIfInt + (cmp.code - kFastGtInt);
        else if (jump.code == kFastJumpIfNotInt)
            cmp.code = kFusedGtJumpIfNotInt + (cmp.code - kFastGtInt);
    }
}

int CRunnerImpl::FindFunction(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name)
            return int(i);
    }
    return -1;
}

bool CRunnerImpl::Fault(const std::string& why)
{
    error_ = "script run ended at instruction " + std::to_string(pc_ ? pc_ - 1 : 0) + ": " + why;
    ScriptLogError(error_);
    return false;
}

bool CRunnerImpl::RunFunction(int32_t index)
{
    // Only the script's own functions run by name; an imported name has no code.
    if (index < 0 || uint32_t(index) >= ownFunctions_)
        return true;
    uint32_t remembered = pc_;
    size_t base = frames_.size();
    error_.clear();
    if (!Enter(index, nullptr, false))
        return false;
    frames_.back().returnPc = remembered;
    if (Execute(base))
        return true;
    // A fault unwinds every activation of this run and puts the saved parameters back.
    while (frames_.size() > base)
        Leave(false);
    pc_ = remembered;
    return false;
}

void CRunnerImpl::StartBudget()
{
    // Without a limit the budget is more instructions than any run could execute.
    stepsLeft_ = stepLimit_ ? stepLimit_ : UINT64_MAX;
}

bool CRunnerImpl::Run(const char* name)
{
    if (!loaded_)
        return false;
    StartBudget();
    if (!RunFunction(FindFunction("!Global")))
        return false;
    return RunFunction(FindFunction(name));
}

bool CRunnerImpl::Call(const std::vector<ScriptSlot>& args, const char* name)
{
    if (!loaded_)
        return false;
    StartBudget();
    if (!RunFunction(FindFunction("!Global")))
        return false;
    int f = FindFunction(name);
    if (f < 0 || uint32_t(f) >= ownFunctions_)
        return false;
    const std::vector<int32_t>& params = params_[size_t(f)];
    if (params.empty() || params.size() != args.size())
        return false;
    for (size_t k = params.size(); k-- > 0;) {
        ScriptSlot& p = slots_[size_t(params[k])];
        if (!args[k].SameDescription(p))
            return false;
        Assign(p, args[k]);
    }
    return RunFunction(f);
}

bool CRunnerImpl::Pop(ScriptSlot*& entry)
{
    if (top_ < 0)
        return Fault("pop from an empty operand stack");
    entry = &stack_[size_t(top_--)];
    return true;
}

void CRunnerImpl::Push(const ScriptSlot& s)
{
    if (size_t(top_ + 1) == stack_.size())
        stack_.resize(stack_.size() + 128);
    stack_[size_t(++top_)] = s;
}

bool CRunnerImpl::Enter(int32_t f, ScriptSlot* d, bool takeArguments)
{
    if (frames_.size() >= kMaxCallDepth)
        return Fault("script calls nested deeper than " + std::to_string(kMaxCallDepth));
    Frame frame{f, pc_, d, {}, false};
    const std::vector<int32_t>& params = params_[size_t(f)];
    if (takeArguments && !params.empty()) {
        if (active_[size_t(f)] > 0) {
            // A recursive call: the caller's parameters come back when it returns.
            frame.saved.reserve(params.size());
            for (int32_t p : params)
                frame.saved.push_back(slots_[size_t(p)]);
            frame.hasSaved = true;
        }
        for (size_t k = params.size(); k-- > 0;) {
            ScriptSlot* e;
            if (!Pop(e))
                return false;
            Assign(slots_[size_t(params[k])], *e);
        }
    }
    ++active_[size_t(f)];
    frames_.push_back(std::move(frame));
    pc_ = entries_[size_t(f)].value;
    return true;
}

void CRunnerImpl::Leave(bool deliver)
{
    Frame& frame = frames_.back();
    pc_ = frame.returnPc;
    if (deliver && frame.d)
        Assign(*frame.d, result_);
    if (frame.hasSaved) {
        const std::vector<int32_t>& params = params_[size_t(frame.function)];
        for (size_t k = 0; k < params.size(); ++k)
            slots_[size_t(params[k])] = std::move(frame.saved[k]);
    }
    --active_[size_t(frame.function)];
    frames_.pop_back();
}

bool CRunnerImpl::Execute(size_t base)
{
    // Each handler jumps straight to the next instruction's handler (labels as values, which
    // both our compilers have): one indirect jump per instruction, each predicted on its own.
#define G &&generic
#define N &&next
    // clang-format off
    static const void* const kHandlers[] = {
        N, G, N, &&jump, G, G, G, G, G, G,  // kOpNone .. kOpCallNativeVariadic
        G, G, G, G, G, N, G, G, G, G,       // kOpMove .. kOpMod
        G, G, G, G, G, G, G, G, G, G,       // kOpAssign .. kOpLessEqual
        G, G, G, G, G, N, G, G, G, G,       // kOpBitAnd .. kOpAddAssign
        G, G, G, G, G, G, G, G, G, G,       // kOpSubAssign .. kOpDeref
        N, G, G, G, G, G,                   // kOpIgnored50 .. kOpPostDecrement
        &&jumpIfInt, &&jumpIfNotInt, &&addInt, &&subInt, &&moveInt, &&gtInt, &&ltInt, &&geInt, &&leInt,
        &&addToInt, &&subFromInt, &&incInt, &&decInt,
        &&gtJumpIfInt, &&ltJumpIfInt, &&geJumpIfInt, &&leJumpIfInt,
        &&gtJumpIfNotInt, &&ltJumpIfNotInt, &&geJumpIfNotInt, &&leJumpIfNotInt,
    };
    // clang-format on
#undef G
#undef N
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kCodeCount, "one handler per code");

    const Op* ops = ops_.data();
    const uint32_t count = uint32_t(ops_.size());
    StepBudget steps(stepsLeft_);
    // The program counter lives in a local while the integer handlers run; the member is set
    // before anything that reads it (faults, calls, returns, natives) and read back after.
    uint32_t pc = pc_;
    const Op* op = nullptr;

#define FELBIX_NEXT()              \
    do {                           \
        if (pc >= count)           \
            goto outside;          \
        op = &ops[pc++];           \
        if (steps.left-- == 0)     \
            goto overBudget;       \
        goto* kHandlers[op->code]; \
    } while (0)

next:
    FELBIX_NEXT();
jump:
    pc = uint32_t(op->b);
    FELBIX_NEXT();
jumpIfInt:
    if (op->A->Raw32() != 0)
        pc = uint32_t(op->b);
    FELBIX_NEXT();
jumpIfNotInt:
    if (op->A->Raw32() == 0)
        pc = uint32_t(op->b);
    FELBIX_NEXT();
moveInt:
    op->D->Put(op->A->Raw32());
    FELBIX_NEXT();
addInt:
    op->D->Put(op->A->Raw32() + op->B->Raw32());
    FELBIX_NEXT();
subInt:
    op->D->Put(op->A->Raw32() - op->B->Raw32());
    FELBIX_NEXT();

#define FELBIX_COMPARE(label, cmp)                                                 \
    label:                                                                         \
    if (op->D)                                                                     \
        op->D->Put(uint32_t(int32_t(op->A->Raw32()) cmp int32_t(op->B->Raw32()))); \
    FELBIX_NEXT();
    FELBIX_COMPARE(gtInt, >)
    FELBIX_COMPARE(ltInt, <)
    FELBIX_COMPARE(geInt, >=)
    FELBIX_COMPARE(leInt, <=)
#undef FELBIX_COMPARE

    // The jump is the next instruction's step: without budget for it, the next fetch ends the
    // run there, as it would unfused.
#define FELBIX_COMPARE_AND_JUMP(label, cmp, jumpWhen)                                     \
    label : {                                                                             \
        const uint32_t r = uint32_t(int32_t(op->A->Raw32()) cmp int32_t(op->B->Raw32())); \
        op->D->Put(r);                                                                    \
        if (steps.left != 0) {                                                            \
            --steps.left;                                                                 \
            pc = (r != 0) == jumpWhen ? uint32_t(ops[pc].b) : pc + 1;                     \
        }                                                                                 \
    }                                                                                     \
    FELBIX_NEXT();
    FELBIX_COMPARE_AND_JUMP(gtJumpIfInt, >, true)
    FELBIX_COMPARE_AND_JUMP(ltJumpIfInt, <, true)
    FELBIX_COMPARE_AND_JUMP(geJumpIfInt, >=, true)
    FELBIX_COMPARE_AND_JUMP(leJumpIfInt, <=, true)
    FELBIX_COMPARE_AND_JUMP(gtJumpIfNotInt, >, false)
    FELBIX_COMPARE_AND_JUMP(ltJumpIfNotInt, <, false)
    FELBIX_COMPARE_AND_JUMP(geJumpIfNotInt, >=, false)
    FELBIX_COMPARE_AND_JUMP(leJumpIfNotInt, <=, false)
#undef FELBIX_COMPARE_AND_JUMP

addToInt:
    op->A->Put(op->A->Raw32() + op->B->Raw32());
    if (op->D)
        StoreBits(*op->D, op->A->Raw32(), 4);
    FELBIX_NEXT();
subFromInt:
    op->A->Put(op->A->Raw32() - op->B->Raw32());
    if (op->D)
        StoreBits(*op->D, op->A->Raw32(), 4);
    FELBIX_NEXT();
incInt:
    op->A->Put(op->A->Raw32() + 1);
    if (op->D)
        StoreBits(*op->D, op->A->Raw32(), 4);
    FELBIX_NEXT();
decInt:
    op->A->Put(op->A->Raw32() - 1);
    if (op->D)
        StoreBits(*op->D, op->A->Raw32(), 4);
    FELBIX_NEXT();

generic : {
    pc_ = pc;
    bool finished = false;
    if (!Generic(*op, base, finished))
        return false;
    if (finished)
        return true;
    pc = pc_;
}
    FELBIX_NEXT();
#undef FELBIX_NEXT

outside:
    pc_ = pc;
    return Fault("program counter " + std::to_string(pc) + " outside the code");
overBudget:
    steps.left = 0;
    pc_ = pc;
    return Fault("step limit of " + std::to_string(stepLimit_) + " instructions reached");
}

// Every instruction without a handler of the integer fast path; pc_ is current. Sets finished when
// a return left the run's first activation.
bool CRunnerImpl::Generic(const Op& op, size_t base, bool& finished)
{
    switch (op.code) {
    case kOpSetResult: result_ = *op.A; break;
    case kOpJumpIfTrue:
        if (Truth(*op.A))
            pc_ = uint32_t(op.b);
        break;
    case kOpJumpIfFalse:
        if (!Truth(*op.A))
            pc_ = uint32_t(op.b);
        break;
    case kOpReturn:
        Leave(true);
        finished = frames_.size() <= base;
        break;
    case kOpCall:
        if (!Enter(op.a, op.D, true))
            return false;
        break;
    case kOpCallNative:
    case kOpCallNativeVariadic:
        if (!NativeCall(op))
            return false;
        break;
    case kOpMove:
        if (op.D)
            Assign(*op.D, *op.A);
        break;
    case kOpLoadElement:
    case kOpStoreElement:
        if (!Element(op))
            return false;
        break;
    case kOpCopyText:
        if (!CopyText(op))
            return false;
        break;
    case kOpPush: Push(*op.A); break;
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDiv:
    case kOpMod:
        if (!Arith(op))
            return false;
        break;
    case kOpAssign: Set(op); break;
    case kOpEqual:
    case kOpNotEqual:
    case kOpGreater:
    case kOpLess:
    case kOpGreaterEqual:
    case kOpLessEqual:
    case kOpLogicalAnd:
    case kOpLogicalOr: Compare(op); break;
    case kOpShiftLeft:
    case kOpShiftRight: Shift(op); break;
    case kOpBitAnd:
    case kOpBitXor:
    case kOpBitOr: Bitwise(op); break;
    case kOpMulAssign:
    case kOpDivAssign:
    case kOpModAssign:
    case kOpAddAssign:
    case kOpSubAssign:
    case kOpShiftLeftAssign:
    case kOpShiftRightAssign:
    case kOpBitAndAssign:
    case kOpBitXorAssign:
    case kOpBitOrAssign:
        if (!Compound(op))
            return false;
        break;
    case kOpAddressOf:
        if (op.D)
            op.D->Put(SlotAddress(size_t(op.a)));
        break;
    case kOpLogicalNot:
        if (op.D)
            op.D->Put(uint32_t(!Truth(*op.A)));
        break;
    case kOpComplement: Complement(op); break;
    case kOpDeref:
        if (!Deref(op))
            return false;
        break;
    case kOpNegate: Negate(op); break;
    case kOpPreIncrement:
    case kOpPreDecrement:
    case kOpPostIncrement:
    case kOpPostDecrement: Step(op); break;
    default: break;  // the ignored opcodes and unknown ones do nothing
    }
    return true;
}

bool CRunnerImpl::Arith(const Op& op)
{
    if (!op.D)
        return true;
    const ScriptSlot& A = *op.A;
    const ScriptSlot& B = *op.B;
    ScriptSlot& D = *op.D;
    const uint32_t o = op.opcode;
    if (o == kOpSub && (!A.IsScalar() || !D.IsScalar())) {
        uint32_t size = ElementSize(A.type);
        if (D.kind == ScriptLetter::kReference) {
            D.Put(Address(A) - size * uint32_t(Int32(B)));
            return true;
        }
        if (size == 0)
            return Fault("element distance of an address without an element size");
        StoreInteger(D, int64_t((A.Raw32() - B.Raw32()) / size));
        return true;
    }
    if (!D.IsScalar()) {
        if (o == kOpAdd)
            D.Put(Address(A) + ElementSize(A.type) * uint32_t(Int32(B)));
        return true;
    }
    bool ok = true;
    switch (D.type) {
    case 'E':
        ok = D.isUnsigned ? IntArith<uint8_t>(o, UInt8(A), UInt8(B), D) : IntArith<int8_t>(o, Int8(A), Int8(B), D);
        break;
    case 'F':
        ok =
            D.isUnsigned ? IntArith<uint16_t>(o, UInt16(A), UInt16(B), D) : IntArith<int16_t>(o, Int16(A), Int16(B), D);
        break;
    case 'G':
    case 'H':
        ok =
            D.isUnsigned ? IntArith<uint32_t>(o, UInt32(A), UInt32(B), D) : IntArith<int32_t>(o, Int32(A), Int32(B), D);
        break;
    case 'I':
    case 'J': {
        double x = Real(A), y = Real(B), r;
        switch (o) {
        case kOpAdd: r = x + y; break;
        case kOpSub: r = x - y; break;
        case kOpMul: r = x * y; break;
        case kOpDiv: r = x / y; break;
        default: return true;  // no remainder of reals
        }
        if (D.type == 'I')
            D.Put(float(r));
        else
            D.Put(r);
        break;
    }
    default: break;
    }
    return ok || Fault("integer division by zero");
}

bool CRunnerImpl::Compound(const Op& op)
{
    ScriptSlot& A = *op.A;
    const ScriptSlot& B = *op.B;
    const uint32_t o = op.opcode;
    if (!A.IsScalar() && (o == kOpAddAssign || o == kOpSubAssign)) {
        uint32_t step = UInt32(B) * ElementSize(A.type);
        A.Put(o == kOpAddAssign ? A.Raw32() + step : A.Raw32() - step);
    } else if (uint32_t w = IntWidth(A.type)) {
        uint32_t x = LoadBits(A, w), r = x;
        uint32_t count = UInt32(B) & 31;
        switch (o) {
        case kOpMulAssign: r = uint32_t(uint64_t(TruncInt64(double(x) * Real(B)))); break;
        case kOpDivAssign: r = uint32_t(uint64_t(TruncInt64(double(x) / Real(B)))); break;
        case kOpModAssign:
            if (UInt32(B) == 0)
                return Fault("integer remainder by zero");
            r = x % UInt32(B);
            break;
        case kOpAddAssign: r = uint32_t(uint64_t(TruncInt64(double(x) + Real(B)))); break;
        case kOpSubAssign: r = uint32_t(uint64_t(TruncInt64(double(x) - Real(B)))); break;
        case kOpShiftLeftAssign: r = x << count; break;
        case kOpShiftRightAssign: r = x >> count; break;
        case kOpBitAndAssign: r = x & UInt32(B); break;
        case kOpBitXorAssign: r = x ^ UInt32(B); break;
        case kOpBitOrAssign: r = x | UInt32(B); break;
        default: break;
        }
        StoreBits(A, r, w);
    } else if (A.IsReal() && (o == kOpMulAssign || o == kOpDivAssign || o == kOpAddAssign || o == kOpSubAssign)) {
        double x = StoredReal(A), y = Real(B);
        double r = o == kOpMulAssign ? x * y : o == kOpDivAssign ? x / y : o == kOpAddAssign ? x + y : x - y;
        if (A.type == 'I')
            A.Put(float(r));
        else
            A.Put(r);
    } else {
        return true;  // a type this instruction does not handle changes nothing
    }
    if (op.D)
        std::memcpy(op.D->value, A.value, SlotWidth(A));
    return true;
}

bool CRunnerImpl::NativeCall(const Op& op)
{
    const ScriptEntry& entry = entries_[size_t(op.a)];
    call_.Clear();
    for (int32_t k = 0; k < op.b; ++k) {
        ScriptSlot* e;
        if (!Pop(e))
            return false;
        // Variadic functions take float arguments as doubles; the stack entry itself changes.
        if (op.opcode == kOpCallNativeVariadic && e->IsScalar() && e->type == ScriptLetter::kFloat) {
            double v = e->Get<float>();
            e->type = ScriptLetter::kDouble;
            e->Put(v);
        }
        call_.AddArgument(*e);
    }
    call_.SetResult(op.D);
    if (!entry.native)
        return Fault("\"" + entry.name + "\" is not bound to a function");
    if (entry.callKind == 2 && op.b == 0)
        return Fault("\"" + entry.name + "\" is a method and needs its object");
    std::string why;
    if (!call_.Call(*entry.native, memory_, &textResults_[size_t(op.a)], why))
        return Fault(why);
    return true;
}

bool CRunnerImpl::Element(const Op& op)
{
    const ScriptSlot& A = *op.A;
    if (A.type < 'E' || A.type > 'J')
        return true;
    uint32_t size = ElementSize(A.type);
    int64_t index = op.B ? Int32(*op.B) : 0;
    uint8_t* p = memory_.AccessAt(A.Raw32(), index * size, size);
    if (!p)
        return Fault("element " + std::to_string(index) + " outside the buffer at " + std::to_string(A.Raw32()));
    if (op.opcode == kOpStoreElement)
        std::memmove(p, op.C->value, size);
    else if (op.D)
        std::memcpy(op.D->value, p, size);
    return true;
}

bool CRunnerImpl::CopyText(const Op& op)
{
    const char* source = memory_.Text(op.B->Raw32());
    if (!source)
        return Fault("no text at address " + std::to_string(op.B->Raw32()));
    size_t bytes = std::strlen(source) + 1;
    uint8_t* target = bytes <= UINT32_MAX ? memory_.Access(op.A->Raw32(), uint32_t(bytes)) : nullptr;
    if (!target)
        return Fault("a text of " + std::to_string(bytes) + " bytes does not fit at address " +
                     std::to_string(op.A->Raw32()));
    std::memmove(target, source, bytes);
    return true;
}

bool CRunnerImpl::Deref(const Op& op)
{
    if (!op.D)
        return true;
    uint32_t width = ValueWidth(op.D->type);
    if (width == 0)
        return true;
    const uint8_t* p = memory_.Access(op.A->Raw32(), width);
    if (!p)
        return Fault("no " + std::to_string(width) + "-byte value at address " + std::to_string(op.A->Raw32()));
    std::memmove(op.D->value, p, width);
    return true;
}

void CRunnerImpl::Step(const Op& op)
{
    ScriptSlot& A = *op.A;
    const ScriptSlot& T = op.D ? *op.D : A;  // D's kind and type decide
    const bool up = op.opcode == kOpPreIncrement || op.opcode == kOpPostIncrement;
    const bool post = op.opcode >= kOpPostIncrement;
    uint32_t width, step;
    if (T.IsScalar()) {
        width = IntWidth(T.type);
        step = 1;
        if (width == 0)
            return;  // float and double variables do not step
    } else {
        width = 4;
        step = ElementSize(T.type);
    }
    uint32_t old = LoadBits(A, width);
    uint32_t now = up ? old + step : old - step;
    StoreBits(A, now, width);
    if (op.D)
        StoreBits(*op.D, post ? old : now, width);
}

void CRunnerImpl::Compare(const Op& op)
{
    const ScriptSlot& A = *op.A;
    const ScriptSlot& B = *op.B;
    const uint32_t o = op.opcode;
    bool r = false;
    if (o == kOpEqual || o == kOpNotEqual) {
        bool equal;
        if (!A.IsScalar())
            equal = A.Raw32() == B.Raw32();
        else if (A.IsReal())
            equal = false;  // reals never compare equal here
        else
            equal = Int32(A) == Int32(B);
        if (op.D)
            StoreInteger(*op.D, o == kOpEqual ? equal : !equal);
        return;
    }
    if (o == kOpLogicalAnd || o == kOpLogicalOr) {
        r = o == kOpLogicalAnd ? Truth(A) && Truth(B) : Truth(A) || Truth(B);
    } else {
        int c;
        if (!A.IsScalar()) {
            uint32_t x = A.Raw32(), y = B.Raw32();
            c = x < y ? -1 : x > y;
        } else if (A.IsReal() || B.IsReal()) {
            double x = Real(A), y = Real(B);
            c = x < y ? -1 : x > y ? 1 : x == y ? 0 : 2;  // 2: unordered, every test false
        } else if (A.isUnsigned || B.isUnsigned) {
            uint32_t x = UInt32(A), y = UInt32(B);
            c = x < y ? -1 : x > y;
        } else {
            int32_t x = Int32(A), y = Int32(B);
            c = x < y ? -1 : x > y;
        }
        switch (o) {
        case kOpGreater: r = c == 1; break;
        case kOpLess: r = c == -1; break;
        case kOpGreaterEqual: r = c == 1 || c == 0; break;
        case kOpLessEqual: r = c == -1 || c == 0; break;
        default: break;
        }
    }
    if (op.D)
        op.D->Put(uint32_t(r));
}

void CRunnerImpl::Shift(const Op& op)
{
    uint32_t w = IntWidth(op.A->type);
    if (!w || !op.D)
        return;
    uint32_t x = LoadBits(*op.A, w);
    uint32_t count = uint32_t(Int32(*op.B)) & 31;
    StoreBits(*op.D, op.opcode == kOpShiftLeft ? x << count : x >> count, w);
}

void CRunnerImpl::Bitwise(const Op& op)
{
    if (!op.D)
        return;
    uint32_t w = IntWidth(op.D->type);
    if (!w)
        return;
    uint32_t x = w == 1 ? UInt8(*op.A) : w == 2 ? UInt16(*op.A) : UInt32(*op.A);
    uint32_t y = w == 1 ? UInt8(*op.B) : w == 2 ? UInt16(*op.B) : UInt32(*op.B);
    uint32_t r = op.opcode == kOpBitAnd ? x & y : op.opcode == kOpBitXor ? x ^ y : x | y;
    StoreBits(*op.D, r, w);
}

void CRunnerImpl::Set(const Op& op)
{
    ScriptSlot& A = *op.A;
    ScriptSlot& D = op.D ? *op.D : A;
    if (D.IsScalar()) {
        uint32_t w = ValueWidth(D.type);
        if (!w)
            return;
        Assign(D, *op.B);
        std::memmove(A.value, D.value, w);
    } else {
        uint32_t address = Address(*op.B);
        D.Put(address);
        A.Put(address);
    }
}

void CRunnerImpl::Negate(const Op& op)
{
    if (!op.D)
        return;
    ScriptSlot& D = *op.D;
    const ScriptSlot& A = *op.A;
    switch (D.type) {
    case 'E':
    case 'F':
    case 'G':
    case 'H': {
        uint32_t w = IntWidth(D.type);
        StoreBits(D, 0u - LoadBits(A, w), w);
        break;
    }
    case 'I': D.Put(-A.Get<float>()); break;
    case 'J': D.Put(-A.Get<double>()); break;
    default: break;
    }
}

void CRunnerImpl::Complement(const Op& op)
{
    uint32_t w = IntWidth(op.A->type);
    if (w && op.D)
        StoreBits(*op.D, ~LoadBits(*op.A, w), w);
}
