/*
 * Holds decoded pictures as lists of frames and draws them by index. Copies of an image point at
 * one counted HtmlImageFrames record, so a frame or key colour added through one shows in the
 * others, until ResetFrames gives an image a record of its own. Decode turns stream bytes into
 * pixels, copies them into a new HtmlDib and passes that to AddFrame, which takes ownership. The
 * last image to go deletes the record and its frames.
 */
#include "vantro/paint/HtmlImage.h"

#include <cstring>
#include <string>

#include "common/picture/DecodedPicture.h"
#include "vantro/paint/HtmlPictureBytes.h"

HtmlImageFrames::~HtmlImageFrames()
{
    DeleteFrames();
}

void HtmlImageFrames::DeleteFrames()
{
    for (size_t i = 0; i < frames.Count(); ++i)
        delete static_cast<HtmlImageFrame*>(frames.At(i));
    frames.Clear();
    size[0] = size[1] = 0;
}

HtmlImage::HtmlImage() : frames_(new HtmlImageFrames) {}

HtmlImage::HtmlImage(const HtmlImage& other) : HtmlPicture(), frames_(other.frames_)
{
    ++frames_->refCount;
}

HtmlImage::~HtmlImage()
{
    // The count is not atomic, so images that share a record must not be copied or destroyed on
    // different threads at once.
    if (--frames_->refCount == 0)
        delete frames_;
}

HtmlImageFrame* HtmlImage::Frame(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= frames_->frames.Count())
        return nullptr;
    return static_cast<HtmlImageFrame*>(frames_->frames.At(static_cast<size_t>(i)));
}

bool WINAPI HtmlImage::Draw(int frame, HDC dc, int x, int y)
{
    HtmlImageFrame* f = Frame(frame);
    return f && f->dib->Draw(dc, x, y);
}

bool WINAPI HtmlImage::Stretch(int frame, HDC dc, int x1, int y1, int x2, int y2)
{
    HtmlImageFrame* f = Frame(frame);
    return f && f->dib->Stretch(dc, x1, y1, x2, y2);
}

unsigned WINAPI HtmlImage::FrameCount()
{
    return static_cast<unsigned>(frames_->frames.Count());
}

const int* WINAPI HtmlImage::Size()
{
    return frames_->size;
}

int WINAPI HtmlImage::FrameDelay(int frame)
{
    HtmlImageFrame* f = Frame(frame);
    return f ? f->delay : 0;
}

void WINAPI HtmlImage::Release()
{
    delete this;
}

void HtmlImage::AddFrame(std::unique_ptr<HtmlDib> dib, int delay)
{
    auto frame = std::make_unique<HtmlImageFrame>();
    // The dimensions are read before the move below leaves dib null.
    int w = dib->Width();
    int h = dib->Height();
    frame->dib = std::move(dib);
    frame->delay = delay;
    // When the array cannot grow, the unique_ptr still owns the frame and frees it, and the size
    // stays as it was.
    if (!frames_->frames.Add(frame.get()))
        return;
    frame.release();
    frames_->size[0] = w;
    frames_->size[1] = h;
}

bool HtmlImage::AddBitmapFrame(HBITMAP bitmap)
{
    AddFrame(std::make_unique<HtmlDib>(bitmap), 0);
    return true;
}

void HtmlImage::SetKeyColor(COLORREF key)
{
    // Only frames present now get the key, so it has to be set after the frames are added.
    for (size_t i = 0; i < frames_->frames.Count(); ++i)
        static_cast<HtmlImageFrame*>(frames_->frames.At(i))->dib->SetKeyColor(key);
}

void HtmlImage::ResetFrames()
{
    // A sole owner clears the record in place; otherwise this image gives up its share, which
    // cannot bring the count to zero, and starts an empty record.
    if (frames_->refCount == 1) {
        frames_->DeleteFrames();
        return;
    }
    --frames_->refCount;
    frames_ = new HtmlImageFrames;
}

bool HtmlImage::Decode(HtmlStream& stream)
{
    // Clearing first means that each failure return below leaves the image without frames.
    ResetFrames();
    std::string bytes;
    if (!html_picture_bytes::ReadRest(stream, bytes))
        return false;
    DecodedPicture picture;
    if (!DecodedPicture::Decode(bytes, picture)) {
        // Bitmap resources hold the bitmap without its file header.
        if (!html_picture_bytes::PackedDibToBitmapFile(bytes) || !DecodedPicture::Decode(bytes, picture))
            return false;
    }
    HDC screen = GetDC(nullptr);
    auto dib = std::make_unique<HtmlDib>(screen, picture.width, picture.height);
    ReleaseDC(nullptr, screen);
    if (dib->IsEmpty())
        return false;
    // Rows are copied one at a time, four bytes a pixel: with width 10, row 3 starts at index 30
    // and takes 40 bytes.
    for (int i = 0; i < picture.height; ++i)
        std::memcpy(dib->Row(i), &picture.pixels[static_cast<size_t>(i) * picture.width],
                    static_cast<size_t>(picture.width) * 4);
    dib->SetHasAlpha(!picture.opaque);
    AddFrame(std::move(dib), 0);
    // AddFrame returns nothing, so the frame count tells whether it succeeded.
    return FrameCount() > 0;
}
