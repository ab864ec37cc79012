/*
 * Fills the tests' table from Kalvent.dll by ordinal and checks that each export name leads to the
 * same address as its ordinal.
 */
#include <windows.h>

#include "kalvent/tests/KalventApi.h"
#include "testing/gtest.h"

namespace {

HMODULE Library()
{
    static HMODULE module = LoadLibraryA("Kalvent.dll");
    return module;
}

FARPROC ByName(int i)
{
    return GetProcAddress(Library(), Kalvent::kExportNames[i]);
}

FARPROC ByOrdinal(int i)
{
    // GetProcAddress reads a pointer value that fits in the low word as an ordinal; index 0 is
    // ordinal 1.
    return GetProcAddress(Library(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(i + 1)));
}

}  // namespace

const Kalvent::Api& TheApi()
{
    static Kalvent::Api api = [] {
        Kalvent::Api a{};
        // The struct is filled as an array of pointers, so its fields must stand in kExportNames
        // order.
        void** slots = reinterpret_cast<void**>(&a);
        for (int i = 0; i < Kalvent::kExportCount; ++i)
            slots[i] = reinterpret_cast<void*>(ByOrdinal(i));
        return a;
    }();
    return api;
}

TEST(KalventLibrary, EveryExportBindsByNameAndByItsOrdinal)
{
    ASSERT_NE(Library(), nullptr) << "LoadLibraryA(\"Kalvent.dll\") failed: " << GetLastError();
    static_assert(sizeof(Kalvent::Api) == Kalvent::kExportCount * sizeof(void*), "one slot per export");
    for (int i = 0; i < Kalvent::kExportCount; ++i) {
        FARPROC named = ByName(i);
        EXPECT_NE(named, nullptr) << Kalvent::kExportNames[i];
        EXPECT_EQ(named, ByOrdinal(i)) << Kalvent::kExportNames[i] << " is not ordinal " << i + 1;
    }
    // With 16 exports, ordinal 17 must be empty.
    EXPECT_EQ(GetProcAddress(Library(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(Kalvent::kExportCount + 1))),
              nullptr);
}
