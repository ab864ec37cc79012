// Chat lines from buddies as the chat text control reads them: any bytes as UTF-16 text through the
// tokenizer and the control's sink. Nothing is read beyond the text, the reader ends, and a picture
// is only ever asked for by a bare emoticon name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "selvane/fragments/ChatEditSink.h"
#include "selvane/fragments/ChatFragmentWriter.h"
#include "testing/FuzzSupport.h"

namespace {

class CheckingTarget : public Selvane::ChatRunTarget {
public:
    void AppendRun(const std::u16string& text) override { length += text.size(); }
    void SetRunColour(uint32_t) override {}
    void SetRunSize(int) override {}
    void SetRunFace(const std::u16string& face) override { felbix_fuzz::Check(!face.empty()); }
    void SetRunBold(bool) override {}
    void SetRunLink(bool) override {}
    bool InsertImage(const std::u16string& path) override
    {
        felbix_fuzz::Check(path.compare(0, 6, u"faces\\") == 0 && Selvane::IsEmoticonName(path.substr(6)));
        ++length;
        return true;
    }
    size_t length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    CheckingTarget target;
    Selvane::ChatFormat defaults;
    defaults.face = u"Tahoma";
    Selvane::ChatFormat current = defaults;
    const std::u16string folder = u"faces\\";
    Selvane::ChatEditSink sink(target, current, defaults, folder);
    const size_t read = Selvane::ChatHtmlReader(sink).Read(text.data(), text.size());
    felbix_fuzz::Check(read <= text.size());
    Selvane::ChatFragmentWriter::Wrap(Selvane::ChatFragmentWriter::Body(text, {{0, u"a"}, {text.size(), u"b"}}),
                                      current);
    return 0;
}
