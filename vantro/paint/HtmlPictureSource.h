// How a picture's src value names its source: a "RES:" reference to a module resource or a
// file below the document's base folder. Only text rules here; the loading is HtmlPictureLoader.
// Names are narrow text of the document's code page (GBK): a byte of 0x81 or more starts a
// double-byte character whose second byte may look like '\' or ':' and is never read as one.
#pragma once

#include <string>

namespace html_picture_source {

// True when src begins with "RES:" in any case.
bool IsResourceReference(const char* src);
// What follows "RES:".
const char* ResourceReference(const char* src);

// "module:name" split at the last ':' (outside double-byte characters); without one the whole
// reference is both.
struct ModuleReference {
    std::string module;
    std::string name;
};
ModuleReference SplitModuleReference(const std::string& reference);

// The reference read as a decimal resource number (low 16 bits), or 0 when it is none: only
// digits, at least one.
int ResourceNumber(const std::string& reference);

// Whether a module named by a document is one of the modules pictures may come from: the module
// reference must be a plain file name (no folder, no drive) equal, without ASCII case, to one of
// the given file names; a reference without an extension also matches the name with ".dll".
bool ModuleNameMatches(const std::string& reference, const std::string& moduleFileName);

// A relative path that stays inside the folder it is joined to: not empty, no drive or stream
// (no ':'), not starting with a separator, no ".." (or other all-dots) component.
bool IsSafeRelativePath(const char* path);

// The folder part of a path with its trailing '\' ("" when there is none).
std::string FolderOf(const std::string& path);

// The file name part of a path (after the last '\' or '/').
std::string FileNameOf(const std::string& path);

// Equal without ASCII case; double-byte characters compare byte for byte.
bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace html_picture_source
