// Element boxes of a page, laid out by litehtml. The page's tree goes to litehtml as markup in
// which every element carries its uid; the boxes come back by uid. A layout is redone only when
// the markup or the width changed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "outside/htmlayout/core/Node.h"

namespace hl {

class Page;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ElementBoxes {
  Box content, padding, border, margin;  // page coordinates
};

class Layout {
 public:
  Layout();
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Lays the page out for a view of the given width (at least 1 pixel).
  void Update(const Page& page, int width);
  bool BoxesOf(const Node* n, ElementBoxes& out) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  class Container;
  std::unique_ptr<Container> container_;
  std::string markup_;
  int width_ = 0;
  int height_ = 0;
  std::map<uint32_t, ElementBoxes> boxes_;
};

}  // namespace hl
