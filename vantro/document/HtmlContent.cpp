/*
 * Holds a flow's paragraphs, font styles, pictures and forms and gives them up in order. Styles
 * and pictures are found through hash tables with a fixed number of buckets, each a chain with the
 * newest node first. Equal styles share one record, which elements can point to for as long as the
 * flow lives. Paragraphs own their elements, and a measure reset passes from the flow through its
 * paragraphs to each element.
 */
#include "vantro/document/HtmlContent.h"

#include <cstring>

#include "vantro/text/HtmlText.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/document/HtmlForm.h"

uint32_t HtmlFontStyle::Hash()
{
    if (hash == 0) {
        uint32_t h = 0;
        const char* p = face.Text();
        for (uint32_t i = 0; i < face.Length(); ++i) {
            // Bytes from 0x80 up are sign-extended, so 0xE9 enters as 0xFFFFFFE9. Small letters
            // are raised to capitals: "ab" and "AB" both give 65, then 66 ^ 130 = 192.
            auto b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i])));
            if (b >= 'a' && b <= 'z')
                b -= 'a' - 'A';
            h = b ^ (h << 1);
        }
        // The sum is kept, so a record whose fields change afterwards needs its hash set back to
        // 0.
        hash = h + 2u * italic + 4u * underline + 8u * static_cast<uint32_t>(size) +
               16u * static_cast<uint32_t>(weight) + 32u * strikeOut + 64u * static_cast<uint32_t>(superscript) +
               128u * static_cast<uint32_t>(subscript);
    }
    return hash;
}

bool HtmlFontStyle::SameStyle(const HtmlFontStyle& o) const
{
    // The lengths are compared before the bytes, so memcmp stays inside both faces. Faces that
    // differ only in case share a hash but remain two styles.
    return italic == o.italic && size == o.size && weight == o.weight && underline == o.underline &&
           strikeOut == o.strikeOut && subscript == o.subscript && superscript == o.superscript &&
           face.Length() == o.face.Length() && std::memcmp(face.Text(), o.face.Text(), face.Length()) == 0;
}

HtmlElement::~HtmlElement() = default;

void HtmlElement::Layout(HtmlLayoutContext&) {}

void HtmlBlock::Layout(HtmlLayoutContext&) {}

HtmlParagraph::HtmlParagraph(int32_t before, int32_t after, int32_t align)
    : HtmlBlock(1), spaceBefore(before), spaceAfter(after), alignment(align)
{
}

void HtmlParagraph::Reset(int32_t before, int32_t after, int32_t align)
{
    spaceBefore = before;
    spaceAfter = after;
    alignment = align;
    // Destroys the elements but not the paragraph, so a flow's current paragraph pointer stays
    // valid.
    elements.clear();
}

void HtmlParagraph::AddElement(HtmlElement* element)
{
    // Ownership passes to the paragraph, and the back pointer holds as long as the element stays
    // in it.
    element->paragraph = this;
    elements.emplace_back(element);
}

bool HtmlParagraph::IsBlank() const
{
    if (elements.empty())
        return true;
    return elements.size() == 1 && elements[0]->IsBlank();
}

// The defaults are kept by address and must outlive the flow.
HtmlContent::HtmlContent(const HtmlDefaults& defaults)
    : linkColor(defaults.linkColor),
      hoverColor(defaults.hoverColor),
      marginLeft(defaults.marginLeft),
      marginTop(defaults.marginTop),
      marginRight(defaults.marginRight),
      marginBottom(defaults.marginBottom),
      charset(defaults.charset),
      defaults_(&defaults),
      pictures_(kPictureBuckets),
      styleIndex_(kStyleBuckets)
{
}

HtmlContent::~HtmlContent()
{
    // Paragraphs go first, while the cached pictures that table and cell backgrounds point to
    // still live.
    paragraphs_.clear();
    for (auto& bucket : pictures_) {
        for (PictureNode* node = bucket.get(); node; node = node->next.get()) {
            // The nodes hold plain pointers, so each reference has to be given back by hand before
            // the buckets are cleared.
            if (node->picture)
                node->picture->Release();
        }
    }
    pictures_.clear();
    // This reference is separate from the cache's: a picture held in both places needs one for
    // each.
    if (backgroundPicture)
        backgroundPicture->Release();
    forms_.clear();
}

void HtmlContent::AppendParagraph(HtmlParagraph* paragraph)
{
    paragraphs_.emplace_back(paragraph);
    current_ = paragraph;
}

HtmlFontStyle* HtmlContent::InternFontStyle(const HtmlFontStyle& style)
{
    HtmlFontStyle probe = style;
    // The copied hash may date from before a field was changed, so it is computed anew.
    probe.hash = 0;
    const uint32_t bucket = probe.Hash() % kStyleBuckets;
    for (StyleNode* node = styleIndex_[bucket].get(); node; node = node->next.get()) {
        // Fixed pitch is not compared, so the record returned keeps the value it was first made
        // with.
        if (node->style.SameStyle(probe))
            return fontStyles_[node->index].get();
    }
    // Each record is allocated by itself, so pointers handed out earlier survive the vector's
    // growth.
    fontStyles_.push_back(std::make_unique<HtmlFontStyle>(probe));
    auto node = std::make_unique<StyleNode>();
    node->index = fontStyles_.size() - 1;
    node->style = probe;
    node->next = std::move(styleIndex_[bucket]);
    styleIndex_[bucket] = std::move(node);
    return fontStyles_.back().get();
}

void HtmlContent::ResetMeasure()
{
    for (auto& paragraph : paragraphs_) {
        // Kind 1 is what the HtmlParagraph constructor sets. Only direct elements are asked; a
        // nested flow is reached only if its element passes the call on.
        if (paragraph->kind != 1)
            continue;
        for (auto& element : paragraph->elements)
            element->ResetMeasure();
    }
}

bool HtmlContent::IsEmpty() const
{
    // A single blank element already counts as content here, unlike in HtmlParagraph::IsBlank.
    return paragraphs_.empty() || (paragraphs_.size() == 1 && paragraphs_[0]->elements.empty());
}

// Adds no reference, so the result is good for as long as the flow holds the picture. Null means
// an unknown key or one stored with a null picture.
HtmlPicture* HtmlContent::FindPicture(const char* key) const
{
    const uint32_t bucket = KeywordHash(key, static_cast<uint32_t>(std::strlen(key))) % kPictureBuckets;
    for (PictureNode* node = pictures_[bucket].get(); node; node = node->next.get()) {
        if (node->key.CompareNoCase(key) == 0)
            return node->picture;
    }
    return nullptr;
}

// Takes over one reference, which the destructor releases. Duplicates are not looked for: a second
// picture under the same key hides the first, and both are released at the end. The bucket must be
// computed as in FindPicture, or the key would not be found.
void HtmlContent::AddPicture(const char* key, HtmlPicture* picture)
{
    const uint32_t bucket = KeywordHash(key, static_cast<uint32_t>(std::strlen(key))) % kPictureBuckets;
    auto node = std::make_unique<PictureNode>();
    node->key.Assign(key);
    node->picture = picture;
    node->next = std::move(pictures_[bucket]);
    pictures_[bucket] = std::move(node);
    ++pictureCount_;
}

void HtmlContent::AddForm(HtmlForm* form)
{
    forms_.emplace_back(form);
}
