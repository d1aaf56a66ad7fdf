/*
 * Builds the six demo levels as plain data and hands them out as one shared, read-only list. Small
 * helpers turn short calls into feature, overlay, item and enemy records, filling in the floor
 * line and the full room width so that the tables hold just the numbers that differ. One function
 * per level lists its rooms with these helpers, buildLevels puts the levels in order, and
 * demoLevels keeps the result for later calls. Nothing is drawn here. Each room's feature list
 * starts with a backdrop, either the sky or a full wall, and that order is kept in the record.
 */
#include "authoring/demo/demoLevels.h"

namespace Sablewind::demo {

namespace {

// Short names for the two wall materials, which the tables pass to wall() and fullWall().
constexpr featureKind kBricks = featureKind::bricks;
constexpr featureKind kBlocks = featureKind::blocks;
using enum overlayKind;

// Top row of an item on the floor: 120 - 16 = 104.
constexpr int kItemOnFloor = kFloorTop - 16;

// With no argument the sky ends at the floor line, so the rows from kFloorTop down are left to
// floor(), grass() or lava().
roomFeature sky(int height = kFloorTop) {
  return {featureKind::sky, 0, 0, kRoomWidth, height};
}
roomFeature stars(int height = 60) {
  return {featureKind::stars, 0, 0, kRoomWidth, height};
}
// The record has no field of its own for a radius, so the width slot carries it and the height
// stays 0.
roomFeature moon(int x, int y, int radius) {
  return {featureKind::moon, x, y, radius, 0};
}
roomFeature mountains(int top, int height) {
  return {featureKind::mountains, 0, top, kRoomWidth, height};
}
// A height equal to kFloorTop, the default, means "down to the floor" and is replaced by the rows
// left below y: wall(kBricks, 168, 24, 72) gets 120 - 24 = 96 rows. Other heights are kept, as in
// the frozen pass, where 16 makes a band along the top of the room. An explicit height of 120
// cannot be told from the default.
roomFeature wall(featureKind kind, int x, int y, int width, int height = kFloorTop) {
  return {kind, x, y, width, height == kFloorTop ? kFloorTop - y : height};
}
roomFeature fullWall(featureKind kind) {
  return {kind, 0, 0, kRoomWidth, kFloorTop};
}
// Where a room sets battlements on a wall, both calls use the same x and width, and the
// battlements' y is 10 less than the wall's, as in 14 over 24. Move or widen the two together.
roomFeature battlements(int x, int y, int width) {
  return {featureKind::battlements, x, y, width, 0};
}
roomFeature floor() {
  return {featureKind::floor, 0, kFloorTop, 0, 0};
}
roomFeature grass() {
  return {featureKind::grass, 0, kFloorTop, 0, 0};
}
// Here y is the floor line and not the top row as in wall(), so a caller gives just the height of
// the opening. archway() follows the same rule.
roomFeature door(int x, int width, int height) {
  return {featureKind::door, x, kFloorTop, width, height};
}
roomFeature archway(int x, int width, int height) {
  return {featureKind::archway, x, kFloorTop, width, height};
}
roomFeature window(int x, int y, int width, int height) {
  return {featureKind::window, x, y, width, height};
}
// The height is worked out from the top so that the foot stays on the floor line: pillar(60, 16,
// 16) starts at row 16 and gets 120 - 16 = 104 rows. Note that the width comes before the top in
// the arguments.
roomFeature pillar(int x, int width = 16, int top = 0) {
  return {featureKind::pillar, x, top, width, kFloorTop - top};
}
// The crown's size travels in the width slot and the trunk's in the height slot, with the floor
// line as y.
roomFeature tree(int x, int crown, int trunk) {
  return {featureKind::tree, x, kFloorTop, crown, trunk};
}
// The arguments start with y and length, unlike the other helpers, because x and width mostly keep
// their full-room defaults. Under a ceiling band of 16 rows the tables pass y = 16, so the
// stalactites begin where the band ends.
roomFeature stalactites(int y, int length, int x = 0, int width = kRoomWidth) {
  return {featureKind::stalactites, x, y, width, length};
}
// Lava starts at the floor line and takes all the rows below it, the area under the actors' feet.
// The tables list it after floor(), which starts at the same row.
roomFeature lava(int x, int width) {
  return {featureKind::lava, x, kFloorTop, width, kRoomHeight - kFloorTop};
}
// The width slot holds the width of one step, not of the whole flight, and the height slot holds
// the number of steps, not pixels.
roomFeature stairs(int x, int stepWidth, int steps) {
  return {featureKind::stairs, x, kFloorTop, stepWidth, steps};
}

// The column counts units of 16 pixels while y counts pixels, so onWall(torch, 11, 76) lies at
// pixel column 176, row 76. Items, enemies and features take x in pixels.
demoOverlay onWall(overlayKind kind, int xInUnits, int y = 56) {
  return {kind, xInUnits, y};
}
// The overlay's top row is the floor line less its height: a bush of 20 rows goes to row 100, and
// the other kinds are taken as 24 rows high and go to row 96. An overlay of another height needs
// its own case here.
demoOverlay onFloor(overlayKind kind, int xInUnits) {
  const int height = kind == bush ? 20 : 24;
  return {kind, xInUnits, kFloorTop - height};
}
// The tag is the kind's position in itemKind plus 1, so a key gets 1 and a chest 6, and no item
// gets the default tag 0. Reordering itemKind changes these tags.
demoItem lying(itemKind kind, int x) {
  return {kind, x, kItemOnFloor, static_cast<int>(kind) + 1};
}
// The y is the top of the 44-row frame, 120 - 44 = 76, which puts the feet on the floor line.
// Every goblin carries the tag 1.
demoEnemy goblinAt(int x) {
  return {x, kStandingY, 1};
}

// Ramparts and towers at dusk.
demoLevel outerWalls() {
  // Each room lists its features, its overlays, then its item and its enemy; empty braces in the
  // last two places mean none. In all six levels the first room has neither, so the hero starts in
  // a room without a goblin.
  return {
      "THE OUTER WALLS",
      {20, kStandingY, 0},
      {
          {{sky(), stars(), moon(120, 28, 10), mountains(64, 56), wall(kBricks, 168, 24, 72),
            battlements(168, 14, 72), window(194, 46, 20, 30), floor()},
           {onWall(torch, 11, 76), onFloor(barrel, 6)},
           {},
           {}},
          {{sky(), stars(), wall(kBricks, 40, 40, 160), battlements(40, 30, 160), door(100, 40, 60),
            floor()},
           {onWall(banner, 4, 50), onWall(banner, 10, 50)},
           lying(itemKind::key, 150),
           goblinAt(176)},
          {{sky(), mountains(50, 70), wall(kBricks, 0, 30, 56), battlements(0, 20, 56),
            wall(kBricks, 184, 50, 56), battlements(184, 40, 56), floor()},
           {onFloor(crate, 5)},
           lying(itemKind::coins, 204),
           goblinAt(140)},
          {{fullWall(kBricks), window(36, 28, 24, 36), window(180, 28, 24, 36), pillar(112, 18),
            floor()},
           {onWall(torch, 5, 50), onWall(torch, 9, 50), onFloor(barrel, 12)},
           lying(itemKind::potion, 60),
           {}},
          {{sky(), stars(), moon(30, 24, 8), wall(kBricks, 60, 12, 120), battlements(60, 2, 120),
            archway(100, 40, 56), window(74, 30, 16, 24), window(150, 30, 16, 24), floor()},
           {onWall(torch, 5, 70), onWall(torch, 9, 70)},
           lying(itemKind::gem, 112),
           goblinAt(176)},
      }};
}

// Stone halls lit by torches.
demoLevel sunkenCrypt() {
  // The lanterns have y = 0, so they begin at the top edge of the room, while the torches sit at
  // rows 40 to 54.
  return {"THE SUNKEN CRYPT",
          {24, kStandingY, 2},
          {
              {{fullWall(kBlocks), archway(30, 40, 64), pillar(100), pillar(180), floor()},
               {onWall(torch, 8, 50)},
               {},
               {}},
              {{fullWall(kBlocks), stalactites(0, 20), archway(100, 40, 64), floor()},
               {onWall(torch, 4, 54), onWall(torch, 11, 54)},
               lying(itemKind::scroll, 60),
               goblinAt(160)},
              {{fullWall(kBlocks), stairs(130, 20, 5), pillar(40), floor()},
               {onWall(lantern, 6, 0)},
               lying(itemKind::coins, 90),
               {}},
              {{fullWall(kBlocks), stalactites(0, 24), archway(20, 36, 56), archway(184, 36, 56),
                floor()},
               {onFloor(crate, 7), onWall(torch, 3, 40)},
               {},
               goblinAt(150)},
              {{fullWall(kBlocks), pillar(40), pillar(112), pillar(184), floor()},
               {onWall(torch, 4, 50), onWall(torch, 10, 50), onWall(lantern, 9, 0)},
               lying(itemKind::chest, 64),
               {}},
              {{fullWall(kBlocks), stalactites(0, 18), door(100, 40, 64), floor()},
               {onWall(banner, 4, 30), onWall(banner, 10, 30)},
               lying(itemKind::key, 40),
               goblinAt(170)},
          }};
}

// Trees and grass under a bright sky.
demoLevel greenwood() {
  // These rooms end with grass() where the other levels use floor(); both sit on the same floor
  // line, so the heights of actors and items need no change.
  return {"THE GREENWOOD",
          {20, kStandingY, 0},
          {
              {{sky(), mountains(60, 60), tree(60, 26, 40), tree(190, 30, 44), grass()},
               {onFloor(bush, 7)},
               {},
               {}},
              {{sky(), tree(30, 24, 40), tree(120, 34, 48), tree(215, 24, 36), grass()},
               {onFloor(bush, 4)},
               lying(itemKind::potion, 96),
               goblinAt(170)},
              {{sky(), mountains(70, 50), tree(80, 40, 50), tree(204, 20, 34), grass()},
               {onFloor(bush, 1), onWall(lantern, 7, 50)},
               lying(itemKind::gem, 150),
               goblinAt(180)},
              {{sky(), tree(40, 30, 44), tree(200, 30, 44), archway(104, 36, 50), grass()},
               {onFloor(bush, 10), onFloor(bush, 3)},
               lying(itemKind::chest, 104),
               {}},
          }};
}

// Ice, snow and a hero who faces left.
demoLevel frozenPass() {
  // The start at x = 180 goes with group 3, one of the mirrored groups; the other levels start at
  // 20 or 24 with a group that faces right.
  return {"THE FROZEN PASS",
          {180, kStandingY, 3},
          {
              {{sky(), stars(40), mountains(40, 80), floor()}, {onFloor(bush, 2)}, {}, {}},
              {{sky(), mountains(50, 70), wall(kBlocks, 0, 0, kRoomWidth, 16), stalactites(16, 26),
                floor()},
               {onWall(lantern, 7, 16)},
               lying(itemKind::gem, 40),
               goblinAt(90)},
              {{fullWall(kBlocks), archway(100, 40, 60), floor()},
               {onWall(torch, 4, 50), onWall(torch, 10, 50)},
               {},
               {}},
              {{sky(), mountains(44, 76), stairs(20, 20, 4), floor()},
               {onFloor(barrel, 7)},
               lying(itemKind::coins, 200),
               goblinAt(100)},
              {{sky(), stars(50), moon(40, 24, 9), mountains(60, 60), tree(70, 22, 30), floor()},
               {},
               lying(itemKind::potion, 120),
               {}},
              {{sky(), mountains(56, 64), wall(kBlocks, 0, 0, kRoomWidth, 16), stalactites(16, 30),
                pillar(60, 16, 16), pillar(170, 16, 16), floor()},
               {onWall(lantern, 7, 16)},
               {},
               goblinAt(100)},
              {{sky(), mountains(40, 80), wall(kBlocks, 140, 20, 100), door(170, 40, 60), floor()},
               {onFloor(crate, 1)},
               lying(itemKind::key, 60),
               {}},
          }};
}

// Lava pits in the deep forge.
demoLevel emberForge() {
  // Lava spans are x and width: lava(60, 120) covers columns 60 to 179, and the gem at 200 in that
  // room lies clear of it.
  return {"THE EMBER FORGE",
          {20, kStandingY, 0},
          {
              {{fullWall(kBlocks), stalactites(0, 24), floor(), lava(90, 80)},
               {onWall(torch, 2, 50), onWall(torch, 12, 50)},
               {},
               {}},
              {{fullWall(kBlocks), pillar(50), door(150, 40, 60), floor()},
               {onFloor(barrel, 7), onWall(torch, 12, 44)},
               lying(itemKind::coins, 80),
               goblinAt(110)},
              {{fullWall(kBlocks), stalactites(0, 30), floor(), lava(60, 120)},
               {},
               lying(itemKind::gem, 200),
               goblinAt(140)},
              {{fullWall(kBricks), window(100, 20, 40, 40), pillar(40), pillar(184), floor()},
               {onFloor(crate, 4), onFloor(barrel, 8)},
               lying(itemKind::potion, 160),
               {}},
              {{fullWall(kBlocks), stalactites(0, 22), archway(90, 60, 70), floor(), lava(190, 50)},
               {onWall(torch, 4, 50), onWall(torch, 10, 50)},
               lying(itemKind::chest, 104),
               goblinAt(150)},
          }};
}

// The tower by night, up to its top room.
demoLevel sableTower() {
  return {"THE SABLE TOWER",
          {24, kStandingY, 2},
          {
              {{sky(), stars(80), moon(40, 28, 12), wall(kBricks, 100, 0, 140),
                window(196, 24, 20, 32), door(150, 40, 60), floor()},
               {onWall(torch, 8, 60)},
               {},
               {}},
              {{fullWall(kBricks), window(30, 30, 20, 36), window(110, 30, 20, 36),
                window(190, 30, 20, 36), floor()},
               {onWall(banner, 4, 30), onWall(banner, 10, 30)},
               {},
               goblinAt(160)},
              {{fullWall(kBricks), stairs(100, 20, 6), window(40, 24, 20, 30), floor()},
               {onWall(torch, 8, 60)},
               lying(itemKind::scroll, 60),
               {}},
              {{sky(), stars(100), moon(180, 40, 16), battlements(0, 104, kRoomWidth), floor()},
               {},
               {},
               goblinAt(150)},
              {{fullWall(kBricks), pillar(50), pillar(170), archway(100, 40, 60), floor()},
               {onWall(torch, 5, 50), onWall(torch, 9, 50)},
               lying(itemKind::potion, 140),
               {}},
              {{fullWall(kBricks), window(30, 24, 24, 36), window(186, 24, 24, 36),
                door(100, 40, 64), floor()},
               {onWall(lantern, 5, 0), onWall(lantern, 9, 0)},
               {},
               goblinAt(180)},
              {{sky(), stars(90), wall(kBricks, 0, 20, 60), battlements(0, 10, 60),
                wall(kBricks, 180, 20, 60), battlements(180, 10, 60), floor()},
               {},
               lying(itemKind::gem, 112),
               goblinAt(150)},
              {{fullWall(kBricks), pillar(30), pillar(194), door(90, 60, 80), floor()},
               {onWall(banner, 4, 20), onWall(banner, 10, 20), onWall(torch, 1, 50)},
               lying(itemKind::chest, 150),
               goblinAt(196)},
          }};
}

// The position in this list is the level number less 1. The level palettes are stored in the same
// order, so a level moved here needs its palette moved too.
std::vector<demoLevel> buildLevels() {
  return {outerWalls(), sunkenCrypt(), greenwood(), frozenPass(), emberForge(), sableTower()};
}

}  // namespace

// The levels are built on the first call and kept until the program ends, so callers may hold the
// reference. The language makes sure that the static is set up once, even when several threads
// make the first call together.
const std::vector<demoLevel>& demoLevels() {
  static const std::vector<demoLevel> levels = buildLevels();
  return levels;
}

}  // namespace Sablewind::demo
