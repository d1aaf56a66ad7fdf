#pragma once

#include <string>
#include <vector>

#include "toolkit/pictureCataloguePalettes.h"

namespace Sablewind {

// The page (index.html) that export writes beside its pictures: every picture by level and kind
// with its file name, size and palette, shown at twice its size, so that a modder can look over
// the whole game and find the file to edit. One static page; no script.
class assetExportIndex {
 public:
  struct picture {
    std::string file;
    int width = 0;
    int height = 0;
    const pictureCataloguePalettes::palette* palette = nullptr;  // none: drawn, not stored
  };

  void add(picture shown) { pictures_.push_back(std::move(shown)); }
  // The page's text. native: the pictures are at their stored size.
  std::string page(bool native) const;

  // The text with &, <, >, " and ' written as HTML's character references.
  static std::string escaped(const std::string& text);

 private:
  std::vector<picture> pictures_;
};

}  // namespace Sablewind
