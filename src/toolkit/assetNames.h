#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Sablewind::assetNames {

// The names export gives its files and import reads them by. Levels, rooms and overlays count
// from 1, groups, sets and text pages from 0.

inline const std::string kFirstLogo = "logo-tessary.png";
inline const std::string kSecondLogo = "logo-corvane.png";
inline const std::string kPanel = "panel.png";
inline const std::string kGlyphs = "glyphs.png";
// The page that shows every exported picture.
inline const std::string kIndexPage = "index.html";

inline std::string textPagePicture(std::size_t index) {
  return "text-screen-" + std::to_string(index) + ".png";
}
inline std::string textPageText(std::size_t index) {
  return "text-screen-" + std::to_string(index) + ".txt";
}
// actorName is "player" or "enemy".
inline std::string actorSheet(const std::string& actorName, uint32_t group, uint32_t set) {
  return actorName + "-group-" + std::to_string(group) + "-set-" + std::to_string(set) + ".png";
}
inline std::string levelPrefix(int32_t level) {
  return "level-" + std::to_string(level);
}
inline std::string title(int32_t level) {
  return levelPrefix(level) + "-title.png";
}
inline std::string strip(int32_t level) {
  return levelPrefix(level) + "-strip.png";
}
inline std::string roomPrefix(int32_t level, uint16_t room) {
  return levelPrefix(level) + "-room-" + std::to_string(room);
}
// The room drawn as the game shows it.
inline std::string composedRoom(int32_t level, uint16_t room) {
  return roomPrefix(level, room) + ".png";
}
inline std::string background(int32_t level, uint16_t room) {
  return roomPrefix(level, room) + "-background.png";
}
inline std::string overlay(int32_t level, uint16_t room, std::size_t number) {
  return roomPrefix(level, room) + "-overlay-" + std::to_string(number) + ".png";
}
inline std::string item(int32_t level, uint16_t room) {
  return roomPrefix(level, room) + "-item.png";
}

}  // namespace Sablewind::assetNames
