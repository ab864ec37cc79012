// The format of a run of chat text: what the dialect's tags change while a fragment is read.
#pragma once

#include <cstdint>
#include <string>

namespace Selvane {

struct ChatFormat {
    uint32_t colour = 0;  // COLORREF: red in the low byte
    int size = 10;        // points
    std::u16string face;
    int weight = 400;     // 400 normal, 900 bold
    std::u16string link;  // empty: no link
};

// The operations the format sink drives on a control: a run is appended and selected, then each
// format call applies to that run only.
class ChatRunTarget {
public:
    virtual void AppendRun(const std::u16string& text) = 0;
    virtual void SetRunColour(uint32_t colour) = 0;
    virtual void SetRunSize(int points) = 0;
    virtual void SetRunFace(const std::u16string& face) = 0;
    virtual void SetRunBold(bool bold) = 0;
    virtual void SetRunLink(bool link) = 0;
    virtual bool InsertImage(const std::u16string& path) = 0;

protected:
    ~ChatRunTarget() = default;
};

}  // namespace Selvane
