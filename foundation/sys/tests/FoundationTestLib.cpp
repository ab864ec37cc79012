// A small library that the library-cache test loads by name.
#include <windows.h>

extern "C" int WINAPI FoundationTestAnswer(int x)
{
    return x + 42;
}
