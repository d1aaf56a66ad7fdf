/*
 * Builds one HTML page, as a string, that shows the recorded pictures under a heading for each
 * section. Section and kind are read from the file name alone, so they depend on the naming scheme
 * of the export; size and palette come from the picture's record. page first groups the pictures
 * by section, then writes the links to the sections and a figure for each picture. File names,
 * section names and kinds go through escaped on their way into the markup.
 */
#include "toolkit/assetExportIndex.h"

#include <cstdio>
#include <map>

namespace Sablewind {

namespace {

// Pictures up to this width are shown at twice their size.
constexpr int kLargestDoubled = 320;

// The section a file belongs to: "Level 2" for a level's files, else the screens or an actor.
std::string sectionOf(const std::string& file) {
  if (file.starts_with("level-")) {
    // The search starts behind the six characters of "level-". In "level-2-room-3.png" the next
    // dash is at 7, so one character, "2", is the level. Without a second dash the number stays
    // empty.
    const auto end = file.find('-', 6);
    return "Level " + file.substr(6, end == std::string::npos ? 0 : end - 6);
  }
  if (file.starts_with("player-")) return "Player frames";
  if (file.starts_with("enemy-")) return "Enemy frames";
  return "Screens";
}

// What kind of picture a file holds, by the name export gave it.
std::string kindOf(const std::string& file) {
  // The first part found anywhere in the name decides, so the order of the entries counts when a
  // name contains two of them.
  const std::pair<const char*, const char*> kinds[] = {
      {"-background.png", "room background"},
      {"-overlay-", "room overlay"},
      {"-item.png", "room item"},
      {"-title.png", "level title"},
      {"-strip.png", "level strip"},
      {"-group-", "frame sheet (group, set)"},
      {"text-screen-", "text page, drawn from its .txt file"},
      {"logo-", "logo"},
      {"panel.png", "panel"},
      {"glyphs.png", "glyphs"},
  };
  for (const auto& [part, kind] : kinds)
    if (file.find(part) != std::string::npos) return kind;
  // Has to come after the table: a level's title or strip starts with "level-" too and would be
  // called a room here. "level-2-room-3.png" contains none of the parts and ends up here.
  if (file.starts_with("level-"))
    return "room as the game shows it, drawn from its background, overlays and item";
  return "picture";
}

std::string colourText(const paletteEntry& colour) {
  // Room for the "#", six digits and the terminator, so each channel must fit two hexadecimal
  // digits: 255, 128, 0 gives "#ff8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

std::string swatches(const pictureCataloguePalettes::palette& palette) {
  std::string cells;
  for (std::size_t index = 0; index < palette.colours.size(); ++index) {
    const std::string colour = colourText(palette.colours[index]);
    // Goes in without escaping, as the inserted values consist only of digits, the letters a to f
    // and "#". The index in the title is the entry's position in the palette.
    cells += "<span class=\"s\" style=\"background:" + colour + "\" title=\"entry " +
             std::to_string(index) + ": " + colour + "\"></span>";
  }
  return cells;
}

// The chequered background shows through where a picture is transparent, and pixelated keeps the
// enlarged pixels sharp. The body is left open for page to fill and close.
constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Exported pictures</title>\n<style>\n"
    "body{font-family:sans-serif;background:#f4f4f0;color:#222;margin:1em 2em}\n"
    "h2{border-bottom:1px solid #aaa;margin-top:1.5em}\n"
    ".g{display:flex;flex-wrap:wrap;gap:12px;align-items:flex-start}\n"
    "figure{margin:0;padding:6px;background:#fff;border:1px solid #ccc}\n"
    "figure img{display:block;image-rendering:pixelated;"
    "background:repeating-conic-gradient(#ddd 0 25%,#fff 0 50%) 0 0/16px 16px}\n"
    "figcaption{font-size:12px;line-height:1.4;max-width:640px}\n"
    "code{font-size:12px}\n.s{display:inline-block;width:10px;height:10px;"
    "border:1px solid #888;margin-right:1px}\n"
    "</style>\n</head>\n<body>\n";

}  // namespace

// Works in one pass over the input, so the ampersand of a replacement is not replaced again. Both
// kinds of quote are covered because the result also stands inside attribute values.
std::string assetExportIndex::escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string assetExportIndex::page(bool native) const {
  std::map<std::string, std::vector<const picture*>> sections;
  std::vector<std::string> order;
  for (const picture& shown : pictures_) {
    const std::string section = sectionOf(shown.file);
    // The map sorts by name, so order keeps the sections as they first appear. The test must
    // precede the next line, whose operator[] creates the entry. The stored pointers stay valid
    // because pictures_ does not change during the call.
    if (!sections.contains(section)) order.push_back(section);
    sections[section].push_back(&shown);
  }
  std::string html = kHead;
  html +=
      "<h1>Exported pictures</h1>\n<p>Every picture of this folder by level and kind, "
      "the smaller ones shown at twice their size. ";
  html += native ? "The pictures are at their stored size: edit them and bring them back with "
                   "<code>sablewind-tool import</code>, painting only in colours of their "
                   "palette (the <code>.gpl</code> file named under each)."
                 : "The pictures are magnified as the engine shows them; "
                   "<code>export --native</code> writes the stored sizes that import reads.";
  html += "</p>\n<p>";
  // Sections are linked by position, "part-0" onwards, not by name. The loop below counts through
  // the same vector, so its ids match these links.
  for (std::size_t number = 0; number < order.size(); ++number)
    html += std::string(number == 0 ? "" : " &middot; ") + "<a href=\"#part-" +
            std::to_string(number) + "\">" + escaped(order[number]) + "</a>";
  html += "</p>\n";
  for (std::size_t number = 0; number < order.size(); ++number) {
    const std::string& section = order[number];
    html += "<h2 id=\"part-" + std::to_string(number) + "\">" + escaped(section) +
            "</h2>\n<div class=\"g\">\n";
    for (const picture* shown : sections[section]) {
      const std::string file = escaped(shown->file);
      // A width of 320 is shown as 640, while 321 stays as it is. Only the display size is scaled;
      // the caption gives the real one.
      const int scale = shown->width <= kLargestDoubled ? 2 : 1;
      html += "<figure><a href=\"" + file + "\"><img src=\"" + file + "\" width=\"" +
              std::to_string(scale * shown->width) + "\" height=\"" +
              std::to_string(scale * shown->height) + "\" alt=\"" + file +
              "\"></a><figcaption><code>" + file + "</code><br>" + escaped(kindOf(shown->file)) +
              ", " + std::to_string(shown->width) + " x " + std::to_string(shown->height) +
              " pixels";
      if (shown->palette)
        html += "<br>palette <a href=\"" + escaped(shown->palette->file) + "\"><code>" +
                escaped(shown->palette->file) + "</code></a> " + swatches(*shown->palette);
      html += "</figcaption></figure>\n";
    }
    html += "</div>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace Sablewind
