// Opens a region in which a native Debian library's headers are included.
// Those libraries were built for Linux; under winegcc their headers would see _WIN32 and pick
// a different configuration (other struct members, calling conventions, wide types).
// Not include-guarded on purpose: every begin.h is paired with an end.h.
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("__WIN32")
#pragma push_macro("__WIN32__")
#pragma push_macro("_WIN64")
#pragma push_macro("WIN64")
#pragma push_macro("__WIN64")
#pragma push_macro("__WIN64__")
#pragma push_macro("__WINNT")
#pragma push_macro("__WINNT__")
#pragma push_macro("_WINDOWS")
#undef _WIN32
#undef WIN32
#undef __WIN32
#undef __WIN32__
#undef _WIN64
#undef WIN64
#undef __WIN64
#undef __WIN64__
#undef __WINNT
#undef __WINNT__
#undef _WINDOWS
