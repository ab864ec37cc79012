# Winelib: real Win32 modules built with winegcc/wineg++ on the host's C and C++ libraries.
set(CMAKE_C_COMPILER /usr/lib/wine/winegcc)
set(CMAKE_CXX_COMPILER /usr/lib/wine/wineg++)
set(CMAKE_C_FLAGS_INIT "-mcygwin")
set(CMAKE_CXX_FLAGS_INIT "-mcygwin")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mcygwin")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-mcygwin")
set(CMAKE_LIBRARY_ARCHITECTURE x86_64-linux-gnu)
set(FELBIX_WINE ON CACHE BOOL "Build the Win32 modules with Winelib" FORCE)
