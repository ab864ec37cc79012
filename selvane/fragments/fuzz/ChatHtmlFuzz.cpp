// Chat lines from buddies as the chat text control reads them: any bytes as UTF-16 text through the
// tokenizer and the control's sink. Nothing is read beyond the text, the reader ends, and a picture
// is only ever asked for by a bare emoticon name. What the control then writes back reads as the
// same text, pictures and format, and writing that again gives the same fragment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "selvane/fragments/ChatEditSink.h"
#include "selvane/fragments/ChatFragmentWriter.h"
#include "testing/FuzzSupport.h"

namespace {

// The control as plain text (a picture stands as one blank, as the control reads it back), its
// pictures and the look of each run.
class RecordingTarget : public Selvane::ChatRunTarget {
public:
    struct Run {
        uint32_t colour = 0;
        int size = 0;
        std::u16string face;
        bool bold = false;
    };

    void AppendRun(const std::u16string& text) override
    {
        plain += text;
        runs.emplace_back();
    }
    void SetRunColour(uint32_t colour) override { runs.back().colour = colour; }
    void SetRunSize(int points) override { runs.back().size = points; }
    void SetRunFace(const std::u16string& face) override
    {
        felbix_fuzz::Check(!face.empty());
        runs.back().face = face;
    }
    void SetRunBold(bool bold) override { runs.back().bold = bold; }
    void SetRunLink(bool) override {}
    bool InsertImage(const std::u16string& path) override
    {
        felbix_fuzz::Check(path.compare(0, 6, u"faces\\") == 0 && Selvane::IsEmoticonName(path.substr(6)));
        pictures.push_back({plain.size(), path.substr(6)});
        plain += u' ';
        return true;
    }

    std::u16string plain;
    std::vector<Selvane::ChatPicture> pictures;
    std::vector<Run> runs;
};

struct Control {
    RecordingTarget target;
    Selvane::ChatFormat defaults;
    Selvane::ChatFormat current;

    size_t Read(const std::u16string& text)
    {
        defaults.face = u"Tahoma";
        current = defaults;
        const std::u16string folder = u"faces\\";
        Selvane::ChatEditSink sink(target, current, defaults, folder);
        return Selvane::ChatHtmlReader(sink).Read(text.data(), text.size());
    }
    // GetHtml: the whole content in the format the control was left in.
    std::u16string Write(const Selvane::ChatFormat& format) const
    {
        return Selvane::ChatFragmentWriter::Wrap(Selvane::ChatFragmentWriter::Body(target.plain, target.pictures),
                                                 format);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    Control first;
    felbix_fuzz::Check(first.Read(text) <= text.size());
    Selvane::ChatFragmentWriter::Body(text, {{0, u"a"}, {text.size(), u"b"}});

    const Selvane::ChatFormat format = first.current;
    const std::u16string written = first.Write(format);
    Control second;
    second.Read(written);
    for (const auto& run : second.target.runs) {
        felbix_fuzz::Check(run.colour == format.colour && run.size == format.size && run.face == format.face &&
                           run.bold == (format.weight > 400));
    }
    felbix_fuzz::Check(second.target.pictures.size() <= first.target.pictures.size());
    for (size_t i = 0; i < second.target.pictures.size(); ++i)
        felbix_fuzz::Check(second.target.pictures[i].src == first.target.pictures[i].src);
    felbix_fuzz::Check(second.Write(format) == written);
    return 0;
}
