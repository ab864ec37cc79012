// Stored key arrays from a hostile form: reading never runs past the bytes, a refused read leaves
// no keys, and what was read evaluates at any time and writes back in no more bytes than it took.
#include <cstddef>
#include <cstdint>

#include "foundation/data/ArchiveMem.h"
#include "gfx/draw/AnimKeyArray.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

template <class Array>
void Check(const uint8_t* data, size_t size)
{
    Array keys;
    ArchiveMem in;
    in.Attach(data, static_cast<unsigned>(size));
    if (!SerializeKeys(in, keys)) {
        felbix_fuzz::Check(keys.IsEmpty());
        return;
    }
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    felbix_fuzz::Check(SerializeKeys(out, keys));
    felbix_fuzz::Check(out.Length() <= size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        Check<StringKeyArray>(data + 1, size - 1);
    } else {
        Check<VectorKeyArray>(data + 1, size - 1);
        VectorKeyArray keys;
        ArchiveMem in;
        in.Attach(data + 1, static_cast<unsigned>(size - 1));
        if (SerializeKeys(in, keys) && keys.GetCount() > 0) {
            _vector3 v;
            for (float t : {-1.0f, 0.0f, 0.5f, 3.0f, 1e9f})
                for (bool loop : {false, true})
                    keys.Evaluate(t, loop, v);
        }
    }
    return 0;
}
