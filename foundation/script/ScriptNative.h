// Typed entry points for the native functions that compiled scripts call. A script hands a native
// its arguments as 32-bit words; each native is registered together with the C++ types of its
// parameters and result, and a thunk generated from those types turns the words into arguments
// (resolving addresses and handles, with their bounds) and the result back into a slot value. No
// machine-level calling tricks: a call is an ordinary C++ call.
//
//   ScriptNative::Function<&Fn>("Name")        a free function
//   ScriptNative::Method<&Class::Fn>("Name")   a member function; the script's first argument is
//                                              the receiving object (a handle of an ObjBase)
//   ScriptNative::Pointer<R, A...>("Name", p)  a function of a library, bound at run time
#pragma once

#include "common/packet/CKeyVal.h"
#include "foundation/core/ObjBase.h"
#include "foundation/script/ScriptMemory.h"
#include "kalvent/Kalvent.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Type codes of argument words and results.
namespace ScriptType {
constexpr uint8_t kNone = 0;
constexpr uint8_t kInt8 = 1;
constexpr uint8_t kUInt8 = 2;
constexpr uint8_t kInt16 = 3;
constexpr uint8_t kUInt16 = 4;
constexpr uint8_t kInt32 = 5;
constexpr uint8_t kUInt32 = 6;
constexpr uint8_t kFloat = 7;
// One code but two argument words, so a list of codes can be shorter than the words of the call.
constexpr uint8_t kDouble = 9;
// Texts, buffers, out values, objects and records all carry this code; the Arg specialisation of
// the parameter, not the code, settles which of them is meant.
constexpr uint8_t kAddress = 10;
}  // namespace ScriptType

// One call in progress, as a thunk sees it.
class ScriptNativeCall {
public:
    // words: the argument words in parameter order (the script's first argument first).
    ScriptNativeCall(const uint32_t* words, size_t count, ScriptMemory& memory, uint32_t* textResult)
        : words_(words), count_(count), memory_(memory), textResult_(textResult)
    {
    }

    size_t Count() const { return count_; }
    // Does not check i. Apply compares the count with the words its parameters need before a Get
    // reads, and a method thunk makes sure of one word before it reads the receiver.
    uint32_t Word(size_t i) const { return words_[i]; }
    ScriptMemory& Memory() { return memory_; }
    Kalvent::HandleTable& Handles() { return memory_.Handles(); }

    // Keeps the first message, so a later failure cannot hide the cause, and returns false so that
    // a Get or a thunk can return the call directly.
    bool Fail(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }
    const std::string& Error() const { return error_; }

    enum class Result { None, Integer, Real };
    // ResultKind tells which of the two values counts; the other means nothing. A void native
    // calls no setter, so its kind stays None.
    void SetInteger(uint32_t v) { result_ = Result::Integer, integer_ = v; }
    void SetReal(double v) { result_ = Result::Real, real_ = v; }
    // A text result is copied into script memory (the previous copy of this call site is freed),
    // since the native's own buffer may not outlive the next call.
    void SetText(const char* text);
    Result ResultKind() const { return result_; }
    uint32_t Integer() const { return integer_; }
    double Real() const { return real_; }

    // Room of the last writable buffer argument, for the size argument right after it (-1: none).
    int64_t prevRoom = -1;
    // Set by the char* Arg and moved into prevRoom by Apply before the next argument, so a room
    // reaches only the parameter directly after the buffer.
    int64_t lastRoom = -1;

private:
    // Borrowed, not copied: the words must stay in place until the call is over.
    const uint32_t* words_;
    size_t count_;
    ScriptMemory& memory_;
    // Where the call site keeps the address of its last text. May be null; then no address is
    // remembered and no earlier copy is freed.
    uint32_t* textResult_;
    std::string error_;
    Result result_ = Result::None;
    uint32_t integer_ = 0;
    double real_ = 0;
};

struct ScriptNative {
    using Thunk = bool (*)(const ScriptNative& self, ScriptNativeCall& call);

    std::string name;
    // Set by Function, Method and Pointer. Invoke does not test it, so a default-made entry must
    // not be invoked.
    Thunk thunk = nullptr;
    void* target = nullptr;  // the library function of a run-time bound native
    bool method = false;     // the first argument is the receiving object
    // One code per parameter, with the receiving object first for a method.
    std::vector<uint8_t> argCodes;
    uint8_t resultCode = ScriptType::kNone;

    bool Invoke(ScriptNativeCall& call) const { return thunk(*this, call); }

    template <auto F>
    static ScriptNative Function(std::string name);
    template <auto M>
    static ScriptNative Method(std::string name);
    template <class R, class... A>
    static ScriptNative Pointer(std::string name, R(KALVENT_CALL* function)(A...));
};

namespace ScriptNativeDetail {

// Turns words into one C++ parameter. A specialisation gives kWords, the number of words it uses,
// kCode, its type code, and Get, which reads at index i and moves i past those words. A parameter
// type without a specialisation does not compile.
template <class T, class = void>
struct Arg;

// The code follows the size and sign of T, with bool tested first and reported as an unsigned
// byte: int16_t gives kInt16, a 4-byte unsigned type kUInt32.
template <class T>
struct IntArg {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode =
        std::is_same<T, bool>::value ? ScriptType::kUInt8
        : sizeof(T) == 1             ? (std::is_signed<T>::value ? ScriptType::kInt8 : ScriptType::kUInt8)
        : sizeof(T) == 2             ? (std::is_signed<T>::value ? ScriptType::kInt16 : ScriptType::kUInt16)
                                     : (std::is_signed<T>::value ? ScriptType::kInt32 : ScriptType::kUInt32);
    static bool Get(ScriptNativeCall& c, size_t& i, T& out)
    {
        uint32_t w = c.Word(i++);
        // Narrow types keep the low bits, so 0x1FF becomes 255 in a uint8_t. For bool the whole
        // word is tested: 0x100 is true, though its low byte is 0.
        if constexpr (std::is_same<T, bool>::value)
            out = w != 0;
        else
            out = static_cast<T>(w);
        // A size that follows a buffer may not promise more room than the buffer has.
        if constexpr (std::is_same<T, int32_t>::value) {
            // With 40 bytes left in the buffer, 40 passes and 41 fails. prevRoom is -1 unless the
            // parameter just before was a buffer, so other integers are not limited.
            if (c.prevRoom >= 0 && int64_t(out) > c.prevRoom)
                return c.Fail("buffer size " + std::to_string(out) + " exceeds the " + std::to_string(c.prevRoom) +
                              " bytes of the buffer");
        }
        return true;
    }
};

// The limit of 4 bytes leaves 64-bit integers without a specialisation, so a native taking one
// fails to compile instead of losing half its value.
template <class T>
struct Arg<T, std::enable_if_t<std::is_integral<T>::value && sizeof(T) <= 4>> : IntArg<T> {
};

template <>
struct Arg<float> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kFloat;
    static bool Get(ScriptNativeCall& c, size_t& i, float& out)
    {
        uint32_t w = c.Word(i++);
        // The word holds the bits of the float, not a number to convert: 0x3F800000 gives 1.0.
        std::memcpy(&out, &w, 4);
        return true;
    }
};

template <>
struct Arg<double> {
    static constexpr int kWords = 2;
    static constexpr uint8_t kCode = ScriptType::kDouble;
    static bool Get(ScriptNativeCall& c, size_t& i, double& out)
    {
        // 1.0 arrives as the word 0 followed by 0x3FF00000. Reading i + 1 is within the words
        // because kWords counted two for this parameter.
        uint64_t bits = uint64_t(c.Word(i)) | uint64_t(c.Word(i + 1)) << 32;  // low word first
        i += 2;
        std::memcpy(&out, &bits, 8);
        return true;
    }
};

template <>
struct Arg<const char*> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, const char*& out)
    {
        uint32_t a = c.Word(i++);
        // Points straight into script memory without a copy, so it holds only while the block
        // lives. When no text is found the call is refused, so a native does not receive null
        // here.
        out = c.Memory().Text(a);
        return out || c.Fail("argument is not a text: address " + std::to_string(a));
    }
};

template <>
struct Arg<std::string> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, std::string& out)
    {
        const char* text = nullptr;
        // The inner Get has already moved i and set the message, so a failure needs nothing more
        // here.
        if (!Arg<const char*>::Get(c, i, text))
            return false;
        out = text;
        return true;
    }
};

template <>
struct Arg<char*> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, char*& out)
    {
        uint32_t a = c.Word(i++);
        // The room runs from the address to the end of its block: 10 bytes into a 64-byte block
        // leaves 54. In slot values it ends with the slot, so it is 8 at most.
        uint32_t room = c.Memory().Room(a);
        out = reinterpret_cast<char*>(c.Memory().Access(a, room));
        c.lastRoom = room;
        return (out && room) || c.Fail("argument is not a buffer: address " + std::to_string(a));
    }
};

// Out values: four writable bytes.
template <class T>
struct Arg<T*, std::enable_if_t<std::is_arithmetic<T>::value && sizeof(T) == 4 && !std::is_const<T>::value>> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, T*& out)
    {
        uint32_t a = c.Word(i++);
        out = reinterpret_cast<T*>(c.Memory().Access(a, 4));
        // Access checks bounds, not alignment. A script can form an address at any byte, and using
        // a misaligned T pointer is undefined behaviour, so it is refused before the native sees
        // it.
        if (out && reinterpret_cast<uintptr_t>(out) % alignof(T) != 0)
            return c.Fail("misaligned out value at address " + std::to_string(a));
        return out || c.Fail("argument is not a 4-byte out value: address " + std::to_string(a));
    }
};

// Host objects: handles of the table; 0 passes null, any other unknown handle is refused.
template <class T>
struct Arg<T*, std::enable_if_t<std::is_base_of<ObjBase, T>::value>> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, T*& out)
    {
        uint32_t h = c.Word(i++);
        out = nullptr;
        if (h == 0)
            return true;
        // Handles are shared as ObjBase pointers, so the untyped pointer must become ObjBase again
        // before the cast to T. An object of an unrelated class makes dynamic_cast give null,
        // which is refused below.
        auto* obj = static_cast<ObjBase*>(c.Handles().Resolve(h, Kalvent::kKindObject));
        if constexpr (std::is_same<T, ObjBase>::value)
            out = obj;
        else
            out = dynamic_cast<T*>(obj);
        return out || c.Fail("argument is not an object of the expected class: handle " + std::to_string(h));
    }
};

template <>
struct Arg<Packet::CKeyVal<int>*> {
    static constexpr int kWords = 1;
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static bool Get(ScriptNativeCall& c, size_t& i, Packet::CKeyVal<int>*& out)
    {
        uint32_t h = c.Word(i++);
        // The kind passed to Resolve is the only type check; no dynamic_cast follows as it does
        // for objects. Handle 0 is let through, so the native can receive null.
        out = static_cast<Packet::CKeyVal<int>*>(c.Handles().Resolve(h, Kalvent::kKindRecord));
        return out || h == 0 || c.Fail("argument is not a record: handle " + std::to_string(h));
    }
};

// Stores a native's result in the call through Put and names its type code. A result type without
// a specialisation does not compile.
template <class R, class = void>
struct Ret;

template <class R>
struct Ret<R, std::enable_if_t<std::is_integral<R>::value && sizeof(R) <= 4>> {
    static constexpr uint8_t kCode = IntArg<R>::kCode;
    static void Put(ScriptNativeCall& c, R v)
    {
        // Signed values widen with their sign: an int8_t of -1 is stored as 0xFFFFFFFF.
        if constexpr (std::is_same<R, bool>::value)
            c.SetInteger(v ? 1 : 0);
        else
            c.SetInteger(uint32_t(v));
    }
};

template <class R>
struct Ret<R, std::enable_if_t<std::is_floating_point<R>::value>> {
    static constexpr uint8_t kCode = sizeof(R) == 4 ? ScriptType::kFloat : ScriptType::kDouble;
    // Widening a float to double is exact, and kCode still tells the two apart.
    static void Put(ScriptNativeCall& c, R v) { c.SetReal(double(v)); }
};

template <>
struct Ret<const char*> {
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static void Put(ScriptNativeCall& c, const char* v) { c.SetText(v); }
};

template <>
struct Ret<std::string> {
    static constexpr uint8_t kCode = ScriptType::kAddress;
    // Passed on as a C string, so a result with a NUL inside is cut there.
    static void Put(ScriptNativeCall& c, const std::string& v) { c.SetText(v.c_str()); }
};

template <class T>
struct Ret<T*, std::enable_if_t<std::is_base_of<ObjBase, T>::value>> {
    static constexpr uint8_t kCode = ScriptType::kAddress;
    static void Put(ScriptNativeCall& c, T* v)
    {
        // Shared as ObjBase because the object Arg and the method thunks cast the resolved pointer
        // back to that type.
        c.SetInteger(c.Handles().Share(static_cast<ObjBase*>(v), Kalvent::kKindObject));
    }
};

template <class... A>
constexpr int WordCount()
{
    // Parameters int, double and const char* need 1 + 2 + 1 = 4 words; the leading 0 lets an empty
    // list give 0.
    return (0 + ... + Arg<std::decay_t<A>>::kWords);
}

// Converts the words into the arguments, in order, then makes the call.
template <class R, class... A, class Call, size_t... I>
bool Apply(ScriptNativeCall& c, size_t first, Call&& call, std::index_sequence<I...>)
{
    constexpr int kNeed = WordCount<A...>();
    // The count must match exactly, so extra words are refused too. For a method first is 1, so
    // parameters of 4 words need 5 with the receiver.
    if (c.Count() != size_t(first) + kNeed)
        return c.Fail("expects " + std::to_string(first + kNeed) + " argument words, got " + std::to_string(c.Count()));
    // Decayed types make the tuple own its values: a const std::string& parameter refers to a
    // string held here, which lives until the result is stored.
    std::tuple<std::decay_t<A>...> args{};
    size_t i = first;
    // The comma fold runs from left to right, which i and the two rooms depend on. After the first
    // failure ok stays false and the later Gets are skipped, so the native is not called with
    // half-converted arguments.
    bool ok = true;
    ((ok = ok && (c.prevRoom = c.lastRoom, c.lastRoom = -1, Arg<std::decay_t<A>>::Get(c, i, std::get<I>(args)))), ...);
    (void)i;
    if (!ok)
        return false;
    // A void call gives no value to hand to Put, so it needs its own branch.
    if constexpr (std::is_void<R>::value) {
        std::apply(call, args);
    } else {
        Ret<std::decay_t<R>>::Put(c, std::apply(call, args));
    }
    return true;
}

template <class R>
constexpr uint8_t ResultCode()
{
    // void has no Ret specialisation, so this branch must be chosen at compile time, before Ret is
    // named.
    if constexpr (std::is_void<R>::value)
        return ScriptType::kNone;
    else
        return Ret<std::decay_t<R>>::kCode;
}

// Takes the signature of F apart, so registration need not spell out its types. F is itself a
// template argument: each function gets its own Thunk, with no pointer stored in the entry.
template <auto F>
struct FreeTraits;
template <class R, class... A, R (*F)(A...)>
struct FreeTraits<F> {
    static bool Thunk(const ScriptNative&, ScriptNativeCall& c)
    {
        return Apply<R, A...>(
            c, 0, [](A... a) { return F(a...); }, std::index_sequence_for<A...>{});
    }
    static std::vector<uint8_t> Codes() { return {Arg<std::decay_t<A>>::kCode...}; }
    static constexpr uint8_t kResult = ResultCode<R>();
};

// Shared by const and non-const methods. Their member pointers differ in type, so that type is a
// parameter of Thunk instead of being built here from C, R and A.
template <class C, class R, class... A>
struct MemberBase {
    template <class M, M Fn>
    static bool Thunk(const ScriptNative&, ScriptNativeCall& c)
    {
        if (c.Count() < 1)
            return c.Fail("a method needs its object as the first argument");
        uint32_t h = c.Word(0);
        // Accepts an object of C or of a class derived from it. Unlike an object argument, null
        // has no way through, since the method needs an object to run on.
        auto* obj = dynamic_cast<C*>(static_cast<ObjBase*>(c.Handles().Resolve(h, Kalvent::kKindObject)));
        if (!obj)
            return c.Fail("the receiving object is not valid: handle " + std::to_string(h));
        // Parameters start at word 1, as word 0 was the receiver.
        return Apply<R, A...>(
            c, 1, [obj](A... a) { return (obj->*Fn)(a...); }, std::index_sequence_for<A...>{});
    }
    static std::vector<uint8_t> Codes() { return {ScriptType::kAddress, Arg<std::decay_t<A>>::kCode...}; }
    static constexpr uint8_t kResult = ResultCode<R>();
};

template <auto M>
struct MemberTraits;
template <class C, class R, class... A, R (C::*M)(A...)>
struct MemberTraits<M> : MemberBase<C, R, A...> {
    static bool Thunk(const ScriptNative& n, ScriptNativeCall& c)
    {
        return MemberBase<C, R, A...>::template Thunk<R (C::*)(A...), M>(n, c);
    }
};
// A const method has a different pointer type and would not match the specialisation above.
template <class C, class R, class... A, R (C::*M)(A...) const>
struct MemberTraits<M> : MemberBase<C, R, A...> {
    static bool Thunk(const ScriptNative& n, ScriptNativeCall& c)
    {
        return MemberBase<C, R, A...>::template Thunk<R (C::*)(A...) const, M>(n, c);
    }
};

template <class R, class... A>
bool PointerThunk(const ScriptNative& n, ScriptNativeCall& c)
{
    using Fn = R(KALVENT_CALL*)(A...);
    // Restores the type that Pointer erased. Both take R and A from the same registration, so
    // target and thunk must be kept together: another function in target would be called with the
    // wrong signature.
    Fn fn = reinterpret_cast<Fn>(n.target);
    return Apply<R, A...>(
        c, 0, [fn](A... a) { return fn(a...); }, std::index_sequence_for<A...>{});
}

}  // namespace ScriptNativeDetail

template <auto F>
ScriptNative ScriptNative::Function(std::string name)
{
    using T = ScriptNativeDetail::FreeTraits<F>;
    ScriptNative n;
    n.name = std::move(name);
    n.thunk = &T::Thunk;
    // Codes and thunk come from the same traits, so the declared types cannot drift from the
    // conversion done in the call.
    n.argCodes = T::Codes();
    n.resultCode = T::kResult;
    return n;
}

template <auto M>
ScriptNative ScriptNative::Method(std::string name)
{
    using T = ScriptNativeDetail::MemberTraits<M>;
    ScriptNative n;
    n.name = std::move(name);
    n.thunk = &T::Thunk;
    // Goes with the extra kAddress that Codes puts in front for the receiver.
    n.method = true;
    n.argCodes = T::Codes();
    n.resultCode = T::kResult;
    return n;
}

template <class R, class... A>
ScriptNative ScriptNative::Pointer(std::string name, R(KALVENT_CALL* function)(A...))
{
    ScriptNative n;
    n.name = std::move(name);
    n.thunk = &ScriptNativeDetail::PointerThunk<R, A...>;
    // The address is known only at run time, so it is stored here and the thunk depends on the
    // signature alone. Null is accepted at this point; ScriptLibraries::Export does not hand out
    // such an entry.
    n.target = reinterpret_cast<void*>(function);
    n.argCodes = {ScriptNativeDetail::Arg<std::decay_t<A>>::kCode...};
    n.resultCode = ScriptNativeDetail::ResultCode<R>();
    return n;
}
