// Where a document's pictures come from: the host's callbacks first, then "RES:" resources of
// the modules a document may name, then files inside the document's base folder.
#pragma once

#include <windows.h>

#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlImage.h"
#include "vantro/paint/HtmlPicture.h"

// The picture of a src value: the picture-object callback (its picture used as it is), else the
// bitmap callback (copied), else the memory-block callback (decoded; the block is freed in every
// case), else LoadPicture. Null when no source has it.
HtmlPicture* PictureForSource(const HtmlDefaults& defaults, HMODULE resourceModule, const char* baseDir,
                              const char* src, bool transparent, COLORREF key);

// "RES:name", "RES:number" (in resourceModule, the program's module when null) or
// "RES:module:name"/"RES:module:number", where module may only name this library's module or
// the program's; the resource types tried are icon group, raw data, bitmap and icon, the first
// found is decoded. Anything else is a file path relative to baseDir (the program's folder when
// empty), which must stay inside that folder. Null on failure.
HtmlPicture* LoadPicture(HMODULE resourceModule, const char* baseDir, const char* src, bool transparent, COLORREF key);

// Fills image with the library's missing-picture bitmap (its resource 102 of raw data).
bool LoadMissingPicture(HtmlImage& image);

// The module this library's code runs in.
HMODULE HtmlLibraryModule();
// The library's hand cursor (a cursor group resource), for systems without one.
constexpr int kHandCursorResource = 101;
