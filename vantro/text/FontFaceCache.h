// Which font faces are installed and which are fixed-pitch, asked of the system once per face
// name (in any case) for the life of the library or until cleared. The charset is not part of
// the key: the first query of a face fixes its answer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vantro/text/HtmlString.h"

struct FontFaceEntry {
    bool exists = false;
    bool fixedPitch = false;
};

class FontFaceCache {
public:
    // Asks the system about one face.
    using Probe = FontFaceEntry (*)(const char* face, int charset);

    explicit FontFaceCache(Probe probe);

    FontFaceEntry Query(const char* face, int charset);
    void Clear();
    uint32_t Count() const { return count_; }

private:
    struct Node {
        HtmlString face;
        FontFaceEntry entry;
        std::unique_ptr<Node> next;
    };

    Probe probe_;
    std::vector<std::unique_ptr<Node>> buckets_;
    uint32_t count_ = 0;
};

// The system's answer: font-family enumeration under Wine; natively no face is installed.
FontFaceEntry ProbeSystemFontFace(const char* face, int charset);

// The process-wide cache over the system's answers.
FontFaceCache& TheFontFaceCache();
FontFaceEntry QueryFace(const char* face, int charset);
bool FaceExists(const char* face, int charset);
bool FaceIsFixedPitch(const char* face, int charset);
void ClearFaceCache();
