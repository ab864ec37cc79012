#include "outside/htmlayout/core/Layout.h"

#include <cstdlib>
#include <vector>

#include "outside/htmlayout/core/LiteHtml.h"
#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

constexpr char kUidAttribute[] = "data-hl-uid";

// What every page starts from: the display model of the elements our pages use.
constexpr char kBaseCss[] =
    "html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, "
    "noframes, ol, p, ul, center, dir, hr, menu, pre, panel, popup, widget { display: block }"
    "li { display: list-item } head, script, style, link, meta, title { display: none }"
    "table { display: table; border-spacing: 2px } tr { display: table-row } thead { display: table-header-group }"
    "tbody { display: table-row-group } tfoot { display: table-footer-group } td, th { display: table-cell; padding: 1px }"
    "caption { display: table-caption } th { font-weight: bold } b, strong { font-weight: bold }"
    "i, em { font-style: italic } body { margin: 8px } p { margin: 1em 0 } ul, ol { padding-left: 40px }"
    "img { display: inline-block } input, button, select, textarea { display: inline-block }"
    "input, select { width: 120px; height: 20px } button { padding: 2px 6px } option { display: none }";

// Measures text without a window system: a character is half the font size wide, a Chinese
// character (or any other beyond ASCII) the full size. The painting layer measures with real
// fonts instead.
int CharsWidth(const char* text, int size) {
  int w = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x80)
      w += size / 2;
    else if ((*p & 0xC0) != 0x80)
      w += size;
  }
  return w;
}

// litehtml knows a fixed set of media types; "contrast-screen" is not among them. For a page
// shown on that medium the name is given to litehtml as one of its own that no page uses, and
// the view claims to be that medium, so the same rules apply as in the engine's own cascade.
constexpr char kContrastMedium[] = "contrast-screen";
constexpr char kStandIn[] = "tv";

void RenameMedium(std::string& text) {
  for (size_t at = text.find(kContrastMedium); at != std::string::npos; at = text.find(kContrastMedium, at)) {
    text.replace(at, sizeof kContrastMedium - 1, kStandIn);
    at += sizeof kStandIn - 1;
  }
}

}  // namespace

class Layout::Container : public litehtml::document_container {
 public:
  const Page* page = nullptr;
  int clientWidth = 800;
  bool contrast = false;

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* fm) override {
    if (size <= 0) size = 12;
    if (fm) {
      fm->height = size + size / 5;
      fm->ascent = size;
      fm->descent = size / 5;
      fm->x_height = size / 2;
      fm->draw_spaces = false;
    }
    return static_cast<litehtml::uint_ptr>(size);
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    return text ? CharsWidth(text, static_cast<int>(font)) : 0;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 12; }
  const litehtml::tchar_t* get_default_font_name() const override { return "SimSun"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = 0;
    sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) override {
    // Sheets were fetched once when the page loaded; layout never asks the host again.
    const std::string* css = page ? page->StyleText(url) : nullptr;
    text = css ? *css : std::string();
    if (contrast) RenameMedium(text);
  }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override {
    client.x = 0;
    client.y = 0;
    client.width = clientWidth;
    client.height = 600;
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = contrast ? litehtml::media_type_tv : litehtml::media_type_screen;
    media.width = clientWidth;
    media.height = 600;
    media.device_width = 1280;
    media.device_height = 1024;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }
};

Layout::Layout() : container_(new Container) {}
Layout::~Layout() = default;

void Layout::Update(const Page& page, int width) {
  if (width < 1) width = 1;
  // Run-time styles go along in the style attribute so that litehtml sees them.
  std::string markup = SerializeNode(page.root(), true, [](const Node* n, std::string& extra) {
    extra += std::string(" ") + kUidAttribute + "=\"" + std::to_string(n->uid()) + "\"";
    if (!n->runtime_styles().empty()) {
      std::string style;
      if (const std::u16string* s = n->GetAttribute("style")) style = Utf16ToUtf8(*s) + ";";
      for (const auto& [k, v] : n->runtime_styles()) style += k + ":" + v + ";";
      extra += " " + std::string("style=\"");
      for (char c : style) extra += c == '"' ? '\'' : c;
      extra += "\"";
      return true;  // replaces the element's own style attribute
    }
    return false;
  });
  const bool contrast = page.media_type() == kContrastMedium;
  if (contrast) RenameMedium(markup);
  if (markup == markup_ && width == width_ && contrast == container_->contrast) return;
  markup_ = std::move(markup);
  width_ = width;
  boxes_.clear();
  container_->page = &page;
  container_->clientWidth = width;
  container_->contrast = contrast;
  litehtml::context ctx;
  ctx.load_master_stylesheet(kBaseCss);
  litehtml::css user;
  // Without a document litehtml could not follow an import; the master sheet has none to follow.
  std::string master = Page::MasterCss();
  for (size_t at = master.find("@import"); at != std::string::npos; at = master.find("@import", at)) master[at + 1] = 'x';
  if (contrast) RenameMedium(master);
  user.parse_stylesheet(master.c_str(), nullptr, nullptr, litehtml::media_query_list::ptr());
  user.sort_selectors();
  auto doc = litehtml::document::createFromUTF8(markup_.c_str(), container_.get(), &ctx, &user);
  container_->page = nullptr;
  if (!doc) return;
  doc->render(width);
  height_ = doc->height();
  std::vector<litehtml::element::ptr> todo;
  if (doc->root()) todo.push_back(doc->root());
  while (!todo.empty()) {
    litehtml::element::ptr e = todo.back();
    todo.pop_back();
    for (size_t i = 0; i < e->get_children_count(); ++i) todo.push_back(e->get_child(static_cast<int>(i)));
    const char* uid = e->get_attr(kUidAttribute);
    if (!uid) continue;
    const litehtml::position p = e->get_placement();
    ElementBoxes b;
    b.content = {p.x, p.y, p.width, p.height};
    b.padding = {p.x - e->padding_left(), p.y - e->padding_top(), p.width + e->padding_left() + e->padding_right(),
                 p.height + e->padding_top() + e->padding_bottom()};
    b.border = {b.padding.x - e->border_left(), b.padding.y - e->border_top(),
                b.padding.width + e->border_left() + e->border_right(),
                b.padding.height + e->border_top() + e->border_bottom()};
    b.margin = {b.border.x - e->margin_left(), b.border.y - e->margin_top(),
                b.border.width + e->margin_left() + e->margin_right(),
                b.border.height + e->margin_top() + e->margin_bottom()};
    boxes_[static_cast<uint32_t>(std::strtoul(uid, nullptr, 10))] = b;
  }
}

bool Layout::BoxesOf(const Node* n, ElementBoxes& out) const {
  if (!n) return false;
  auto it = boxes_.find(n->uid());
  if (it == boxes_.end()) return false;
  out = it->second;
  return true;
}

}  // namespace hl
