/*
 * Holds the demo's fixed colour tables and gives read-only access to them. Each table has 16
 * entries of three components from 0 to 7, and a colour's position is its meaning: the painters
 * use the index constants of the header, so entries must not be reordered on their own. The
 * accessors return references to constants, which stay valid for the whole run and cost no copy.
 * Just the level lookup checks its argument.
 */
#include "authoring/demo/demoPalettes.h"

#include <stdexcept>

namespace Sablewind::demo {

namespace {

// The transparent colour at entry 13 of the shared and the level palettes. No other entry in those
// palettes has this value, so no visible colour matches the key; keep it so when changing colours,
// and use something like {7, 7, 6} for a near white.
constexpr paletteColour kKeyGrey{7, 7, 7};

// Per level: the three sky colours, three wall colours, three floor colours, two wood
// colours, the glow, then the flame and the brightest colour (entries 1-12, 14, 15).
constexpr demoPalette kLevelPalettes[6] = {
    // The outer walls at dusk.
    {{{0, 0, 0},
      {1, 0, 3},
      {4, 1, 4},
      {7, 3, 2},
      {2, 2, 2},
      {4, 4, 3},
      {5, 5, 4},
      {2, 2, 1},
      {3, 3, 2},
      {4, 4, 3},
      {3, 1, 0},
      {5, 2, 1},
      {7, 6, 2},
      kKeyGrey,
      {7, 3, 0},
      {7, 7, 4}}},
    // The sunken crypt.
    {{{0, 0, 0},
      {0, 0, 1},
      {1, 1, 2},
      {1, 2, 3},
      {1, 1, 2},
      {2, 2, 3},
      {3, 3, 4},
      {1, 1, 1},
      {2, 2, 2},
      {3, 3, 3},
      {2, 1, 0},
      {4, 2, 1},
      {2, 6, 4},
      kKeyGrey,
      {7, 4, 0},
      {7, 7, 3}}},
    // The greenwood.
    {{{0, 0, 0},
      {2, 4, 7},
      {4, 6, 7},
      {6, 7, 7},
      {0, 2, 0},
      {1, 4, 1},
      {3, 6, 1},
      {2, 1, 0},
      {3, 2, 0},
      {3, 5, 1},
      {2, 1, 0},
      {4, 2, 1},
      {7, 7, 3},
      kKeyGrey,
      {7, 4, 0},
      {7, 7, 6}}},
    // The frozen pass.
    {{{0, 0, 0},
      {0, 1, 3},
      {2, 3, 5},
      {4, 5, 7},
      {2, 3, 4},
      {3, 4, 6},
      {5, 6, 7},
      {3, 4, 5},
      {5, 6, 6},
      {6, 7, 7},
      {2, 1, 1},
      {4, 3, 2},
      {3, 6, 7},
      kKeyGrey,
      {7, 4, 1},
      {6, 6, 7}}},
    // The ember forge.
    {{{0, 0, 0},
      {1, 0, 0},
      {2, 0, 0},
      {3, 1, 0},
      {1, 1, 1},
      {2, 1, 1},
      {4, 2, 1},
      {2, 1, 0},
      {3, 1, 0},
      {4, 2, 1},
      {2, 2, 2},
      {3, 3, 3},
      {7, 2, 0},
      kKeyGrey,
      {7, 5, 0},
      {7, 7, 2}}},
    // The sable tower by night.
    {{{0, 0, 0},
      {0, 0, 1},
      {1, 0, 3},
      {2, 1, 4},
      {1, 1, 2},
      {2, 2, 4},
      {3, 3, 5},
      {1, 1, 2},
      {2, 1, 3},
      {3, 2, 4},
      {2, 1, 2},
      {4, 2, 3},
      {6, 6, 7},
      kKeyGrey,
      {4, 2, 7},
      {7, 7, 5}}},
};

// The order follows the constants in the namespace shared: entry 6, for example, is kGold with {7,
// 5, 0}. Glyphs, items and actors all draw from this table, so a change made for one of them shows
// in the others.
constexpr demoPalette kShared = {{{0, 0, 0},
                                  {1, 1, 2},
                                  {7, 5, 3},
                                  {4, 2, 1},
                                  {2, 3, 6},
                                  {1, 2, 4},
                                  {7, 5, 0},
                                  {7, 7, 6},
                                  {3, 0, 0},
                                  {6, 1, 0},
                                  {1, 4, 1},
                                  {4, 7, 2},
                                  {4, 3, 5},
                                  kKeyGrey,
                                  {3, 5, 7},
                                  {3, 3, 3}}};

// Entry 13 is an ordinary blue here, not the key grey, so pictures that rely on the key colour do
// not suit this palette. Entries 1 to 5 form an even stone ramp, each component one step brighter
// than in the entry before.
constexpr demoPalette kPanel = {{{0, 0, 0},
                                 {1, 1, 2},
                                 {2, 2, 3},
                                 {3, 3, 4},
                                 {4, 4, 5},
                                 {5, 5, 6},
                                 {4, 3, 0},
                                 {6, 4, 1},
                                 {7, 6, 2},
                                 {7, 7, 5},
                                 {0, 0, 1},
                                 {6, 1, 1},
                                 {1, 5, 2},
                                 {2, 3, 6},
                                 {3, 1, 4},
                                 {6, 6, 7}}};

// Entries 1 to 6 climb from dark blue to white, 7 to 10 from brown to pale yellow and 11 to 13
// through the reds, with two greys last. Entry 0 is the one pure black, so a dark part of the
// picture that must show needs another entry, such as 14.
constexpr demoPalette kEmblemLogo = {{{0, 0, 0},
                                      {0, 0, 2},
                                      {0, 1, 4},
                                      {0, 3, 6},
                                      {2, 5, 7},
                                      {5, 7, 7},
                                      {7, 7, 7},
                                      {4, 2, 0},
                                      {6, 4, 0},
                                      {7, 6, 0},
                                      {7, 7, 4},
                                      {2, 0, 0},
                                      {5, 0, 0},
                                      {7, 2, 0},
                                      {1, 1, 1},
                                      {3, 3, 3}}};

// Entries 1 to 7 run from dark violet through red and orange to pale yellow, followed by three
// night blues and two greens. The white at entry 13 has the same value as the key grey but is a
// normal colour of this picture.
constexpr demoPalette kSunriseLogo = {{{0, 0, 0},
                                       {1, 0, 2},
                                       {3, 0, 3},
                                       {5, 1, 3},
                                       {7, 2, 2},
                                       {7, 4, 1},
                                       {7, 6, 2},
                                       {7, 7, 5},
                                       {0, 0, 1},
                                       {1, 1, 3},
                                       {2, 2, 4},
                                       {0, 2, 1},
                                       {0, 4, 2},
                                       {7, 7, 7},
                                       {4, 4, 6},
                                       {6, 6, 7}}};

}  // namespace

const demoPalette& sharedPalette() {
  return kShared;
}

// Levels count from 1 and the array from 0, so level 6 reads index 5. Numbers such as 0 or 7 throw
// std::invalid_argument before the array is touched. The limit 6 is written both here and in the
// array's size, so change the two together.
const demoPalette& levelPalette(int levelNumber) {
  if (levelNumber < 1 || levelNumber > 6) throw std::invalid_argument("level outside 1 to 6");
  return kLevelPalettes[levelNumber - 1];
}

const demoPalette& panelPalette() {
  return kPanel;
}
const demoPalette& emblemLogoPalette() {
  return kEmblemLogo;
}
const demoPalette& sunriseLogoPalette() {
  return kSunriseLogo;
}

}  // namespace Sablewind::demo
