// What litehtml asks of the window system while it lays a page out and draws it. This base
// measures text by rule of thumb and draws nothing, which is all a layout without a window
// needs; the window layer measures and draws with real fonts.
#pragma once
#include <functional>
#include <set>
#include <string>

#include "outside/htmlayout/core/LiteHtml.h"
#include "outside/htmlayout/core/Picture.h"

namespace hl {

class Page;

class PageContainer : public litehtml::document_container {
public:
    virtual ~PageContainer() = default;

    // Set by the layout around every use.
    const Page* page = nullptr;
    int clientWidth = 800;
    int clientHeight = 600;
    bool contrast = false;
    // Set when a sheet handed to litehtml may hold media queries (it names "media" anywhere).
    bool importedMedia = false;

    // Images the page refers to (CSS backgrounds among them) that it holds no bytes for yet.
    std::set<std::string>& missing_images() { return missing_; }
    // The decoded picture of an image the page holds bytes for; null when it has none or they
    // are no picture. Decoded once per page load.
    const Picture* PictureOf(const std::string& url);
    // The address by which the page holds a picture litehtml names with the base it was given: a
    // sheet's pictures lead from that sheet (the last of the import chain), the page's own from
    // the page.
    static std::string PictureAddress(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl);
    // Forgets decoded pictures (a new page was loaded).
    virtual void ForgetPictures() { pictures_.clear(); }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    // Words as litehtml cuts them (at blanks, and around every Chinese character), except that a
    // closing mark ("，", "。", "？", "）", "”" …) joins the word before it, so it never starts a line.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position&) override
    {
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 12; }
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    // Hands litehtml a sheet the page loaded, within the page loader's limits on imports.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override;
    // A drop-down's caption reaches litehtml as kLooseCaptionTag (Markup.h) and becomes a caption
    // again here, so the page's rules for captions reach it.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    std::set<std::string> missing_;
    std::map<std::string, Picture> pictures_;  // url -> decoded (empty when undecodable)
    std::string importRoot_;                   // the sheet whose imports are being counted
    int importsLeft_ = 0;
};

// The name a "contrast-screen" medium goes by inside litehtml, and the renaming of it in
// style text (litehtml knows a fixed set of media types).
void RenameContrastMedium(std::string& text);
// Whether style or page text may hold a media query or a medium: it names "media" in any case.
bool MentionsMedia(const std::string& text);

}  // namespace hl
