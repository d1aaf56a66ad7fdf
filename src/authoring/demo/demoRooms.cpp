/*
 * Paints room backgrounds from a list of features, and the small overlays laid over them, as
 * palette indexes. paintRoom hands each feature in turn to paintFeature, which picks the painter
 * for its kind; later features cover earlier ones, so the order of the list shapes the picture.
 * One random generator runs through the whole list, so a painter that takes more or fewer draws
 * changes what the random painters after it produce. Walls, doorways and windows are built on
 * canvases of their own and copied over, which cuts them to a rectangle or an arch.
 */
#include "authoring/demo/demoRooms.h"

#include <algorithm>
#include <array>

#include "authoring/demo/demoPalettes.h"
#include "authoring/demo/demoRandom.h"

namespace Sablewind::demo {

namespace {

using namespace role;

// A shape of the given size: a rectangle with a half ellipse as its top (1 inside, 0 out).
indexCanvas archShape(int width, int height) {
  indexCanvas shape(width, height);
  // A width of 24 gives radius 12: the ellipse rounds off rows 0 to 11 and the rectangle fills the
  // rows from 12 down. The lower half of the ellipse falls into the rectangle when the shape is at
  // least as tall as it is wide.
  const int radius = width / 2;
  shape.fillRect(0, radius, width, height - radius, 1);
  shape.fillEllipse(radius, radius, radius, radius, 1);
  return shape;
}

// Paints source pixels where the shape is 1, with its top left corner at (x, y).
void paintThrough(indexCanvas& canvas, const indexCanvas& shape, const indexCanvas& source, int x,
                  int y) {
  // Pixels outside the shape keep what the canvas already shows. The source is read at the shape's
  // own coordinates, so it must be at least as large as the shape.
  for (int row = 0; row < shape.height(); ++row)
    for (int column = 0; column < shape.width(); ++column)
      if (shape.at(column, row)) canvas.set(x + column, y + row, source.at(column, row));
}

void paintSky(indexCanvas& canvas, const roomFeature& f) {
  const std::array<uint8_t, 3> sky{kSkyTop, kSkyMiddle, kSkyLow};
  canvas.gradientRect(f.x, f.y, f.width, f.height, sky);
}

// Stars are tested against the pixels already painted, so the sky has to come before them in the
// list, and a moon or mountain painted earlier stays free of stars.
void paintStars(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  // One attempt for every 120 pixels: a 240 x 60 area gives 120. Attempts that miss the two upper
  // sky tones are not repeated, so fewer stars may appear.
  const int count = f.width * f.height / 120;
  for (int i = 0; i < count; ++i) {
    // Both values come from one declaration, which is evaluated left to right, so x always takes
    // the first draw and y the second.
    const int x = f.x + random.below(f.width), y = f.y + random.below(f.height);
    if (canvas.at(x, y) != kSkyTop && canvas.at(x, y) != kSkyMiddle) continue;
    canvas.set(x, y, random.below(4) == 0 ? kBright : kGlow);
  }
}

void paintMoon(indexCanvas& canvas, const roomFeature& f) {
  // The halo goes first and is 2 pixels wider than the disc, leaving a thin rim. With width 12 the
  // halo has radius 14, and the two spots have radii 3 and 2.
  canvas.fillCircle(f.x, f.y, f.width + 2, kSkyMiddle);
  canvas.fillCircle(f.x, f.y, f.width, kBright);
  canvas.fillCircle(f.x - f.width / 3, f.y - f.width / 4, f.width / 4, kGlow);
  canvas.fillCircle(f.x + f.width / 3, f.y + f.width / 3, f.width / 5, kGlow);
}

// Builds one polygon from the bottom left corner over a zigzag ridge and back down to the bottom,
// then sets a light cap on each peak.
void paintMountains(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  // Peaks and valleys alternate along the range; peaks rise into the top third.
  std::vector<canvasPoint> ridge{{f.x, f.y + f.height}};
  std::vector<canvasPoint> peaks;
  bool peak = random.below(2) == 0;
  // The first point may lie up to 19 pixels left of the range. Steps are 18 to 39 pixels, so
  // running on to 40 past the right edge makes sure that the last point lies beyond that edge and
  // the ridge leaves no gap there.
  for (int x = f.x - random.below(20); x <= f.x + f.width + 40; x += 18 + random.below(22)) {
    // With height 60, peaks land 0 to 20 rows below the top and valleys 30 to 50, so a valley is
    // always lower than its neighbouring peaks. Just one of the two branches takes a draw.
    const int y = f.y + (peak ? random.below(f.height / 3 + 1)
                              : f.height / 2 + random.below(f.height / 3 + 1));
    ridge.push_back({x, y});
    if (peak) peaks.push_back({x, y});
    peak = !peak;
  }
  // Drops straight down from the last ridge point, so the closing edge of the polygon runs along
  // the bottom.
  ridge.push_back({ridge.back().x, f.y + f.height});
  canvas.fillPolygon(ridge, kWallDark);
  for (const canvasPoint& top : peaks) {
    // The cap is 16 pixels wide and 9 high; its fourth point, 6 rows below the tip, notches the
    // lower edge.
    const std::array<canvasPoint, 4> cap{
        {{top.x - 8, top.y + 9}, top, {top.x + 8, top.y + 9}, {top.x, top.y + 6}}};
    canvas.fillPolygon(cap, kWallLight);
  }
}

// Lays bricks in rows shifted by half a brick, on a canvas of the feature's size, so that bricks
// overhanging the sides are cut there and do not spill over the rest of the room.
void paintBricks(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  constexpr int kBrickWidth = 16, kBrickHeight = 8;
  indexCanvas wall(f.width, f.height, kWallDark);
  for (int row = 0; row * kBrickHeight < f.height; ++row)
    for (int column = -1; column * kBrickWidth < f.width; ++column) {
      // Odd rows move right by 8, so column -1 begins at -8 and its right half fills the gap at
      // the left edge. In even rows that brick lies wholly outside, but it still takes its random
      // draw.
      const int x = column * kBrickWidth + (row % 2) * kBrickWidth / 2, y = row * kBrickHeight;
      // Starting one pixel in leaves column x and row y in the dark ground colour, which forms the
      // mortar.
      wall.fillRect(x + 1, y + 1, kBrickWidth - 1, kBrickHeight - 1, kWall);
      wall.fillRect(x + 1, y + 1, kBrickWidth - 2, 1, kWallLight);
      if (random.below(6) == 0)
        wall.ditherRect(x + 2, y + 2, kBrickWidth - 3, kBrickHeight - 3, kWall, kWallDark, 5);
    }
  canvas.draw(wall, f.x, f.y, 0xFF);
}

// Like paintBricks, but with larger bevelled blocks on a black ground and a crack in about one
// block in four.
void paintBlocks(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  constexpr int kBlockWidth = 32, kBlockHeight = 16;
  indexCanvas wall(f.width, f.height, kBlack);
  for (int row = 0; row * kBlockHeight < f.height; ++row)
    for (int column = -1; column * kBlockWidth < f.width; ++column) {
      const int x = column * kBlockWidth + (row % 2) * kBlockWidth / 2, y = row * kBlockHeight;
      // A block fills 31 x 15 of its 32 x 16 cell, so the joints show at its right and bottom. The
      // edges that follow lie inside this face: the dark ones are row y + 14 and column x + 30.
      wall.fillRect(x, y, kBlockWidth - 1, kBlockHeight - 1, kWall);
      wall.fillRect(x, y, kBlockWidth - 1, 1, kWallLight);
      wall.fillRect(x, y, 1, kBlockHeight - 1, kWallLight);
      wall.fillRect(x + 1, y + kBlockHeight - 2, kBlockWidth - 2, 1, kWallDark);
      wall.fillRect(x + kBlockWidth - 2, y + 1, 1, kBlockHeight - 2, kWallDark);
      if (random.below(4) == 0) {
        // Drawn one by one: the order in which a compiler evaluates the arguments of a call is
        // its own choice, and the demo's bytes must not depend on it.
        const int endX = x + 8 + random.below(16);
        const int startX = x + 4 + random.below(12);
        wall.line({startX, y + 2}, {endX, y + 12}, kWallDark);
      }
    }
  canvas.draw(wall, f.x, f.y, 0xFF);
}

void paintBattlements(indexCanvas& canvas, const roomFeature& f) {
  constexpr int kMerlon = 12, kGap = 8, kHeight = 10;
  for (int x = f.x; x < f.x + f.width; x += kMerlon + kGap) {
    // The last merlon is cut at the end of the wall: a width of 50 gives merlons at 0, 20 and 40,
    // the last one 10 wide instead of 12.
    const int width = std::min(kMerlon, f.x + f.width - x);
    canvas.fillRect(x, f.y, width, kHeight, kWall);
    canvas.fillRect(x, f.y, width, 2, kWallLight);
    canvas.fillRect(x + width - 2, f.y + 2, 2, kHeight - 2, kWallDark);
  }
}

// The floor spans the whole room whatever x and width say; y alone is used.
void paintFloor(indexCanvas& canvas, const roomFeature& f) {
  const int top = f.y;
  canvas.fillRect(0, top, kRoomWidth, kRoomHeight - top, kFloor);
  canvas.fillRect(0, top, kRoomWidth, 2, kFloorLight);
  // Bands grow towards the viewer: 6 rows, then 8, 10 and so on. The step uses the band's number
  // before it is raised, so a floor at row 100 has lines at 102, 108, 116, 126 and 138.
  for (int y = top + 2, band = 0; y < kRoomHeight; y += 6 + 2 * band, ++band) {
    canvas.fillRect(0, y, kRoomWidth, 1, kFloorDark);
    // The upright joints spread with the bands, 24 pixels apart, then 32, then 40, and odd bands
    // begin 12 pixels in, so that the joints do not line up.
    for (int x = (band % 2) * 12; x < kRoomWidth; x += 24 + 8 * band)
      canvas.fillRect(x, y, 1, 6 + 2 * band, kFloorDark);
  }
  canvas.ditherRect(0, kRoomHeight - 8, kRoomWidth, 8, kFloor, kFloorDark, 6);
}

void paintGrass(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  canvas.ditherRect(0, f.y, kRoomWidth, kRoomHeight - f.y, kFloor, kFloorDark, 3);
  canvas.fillRect(0, f.y, kRoomWidth, 4, kFloorLight);
  // Blades stand 2 to 4 pixels apart, lean by at most one pixel and rise 1 to 4 rows above the
  // ground line. Both draws for the tip sit in a braced list, which is evaluated left to right, so
  // their order is fixed.
  for (int x = 0; x < kRoomWidth; x += 2 + random.below(3))
    canvas.line({x, f.y}, {x + random.below(3) - 1, f.y - 1 - random.below(4)}, kFloorLight);
  for (int i = 0; i < 40; ++i) {
    // Specks start 6 rows below the ground line, clear of the light strip. The range stays
    // positive as long as y is less than 138.
    const int y = f.y + 6 + random.below(kRoomHeight - f.y - 6);
    const int x = random.below(kRoomWidth);
    canvas.fillRect(x, y, 2, 1, kWallDark);
  }
}

// Paints a stone frame in the shape of an arch and then a smaller arch inside it, filled with
// planks if wooden and with darkness if not.
void paintDoorway(indexCanvas& canvas, const roomFeature& f, bool wooden) {
  // Here y is the ground line. A door of 24 x 40 at y 100 has its top at row 60, and its 32 x 44
  // frame starts at row 56, so both end on row 99.
  const int top = f.y - f.height;
  const indexCanvas frame = archShape(f.width + 8, f.height + 4);
  indexCanvas stone(frame.width(), frame.height(), kWallLight);
  stone.fillRect(frame.width() - 3, 0, 3, frame.height(), kWallDark);
  paintThrough(canvas, frame, stone, f.x - 4, top - 4);
  const indexCanvas opening = archShape(f.width, f.height);
  indexCanvas inside(f.width, f.height, kBlack);
  if (wooden) {
    inside.fillRect(0, 0, f.width, f.height, kWood);
    // Plank seams, bands and rivets are drawn straight across the rectangle; the arch cuts them
    // when it is copied to the room.
    for (int x = 4; x < f.width; x += 6) inside.fillRect(x, 0, 1, f.height, kWoodDark);
    for (const int y : {f.height / 3, 2 * f.height / 3}) {
      inside.fillRect(0, y, f.width, 3, kWallDark);
      for (int x = 3; x < f.width; x += 8) inside.set(x, y + 1, kBright);
    }
    inside.fillCircle(f.width - 8, f.height / 2 + 4, 2, kGlow);
  } else {
    // The lowest ten rows mix black with the dark floor colour, so the passage floor fades into
    // the darkness.
    inside.ditherRect(0, f.height - 10, f.width, 10, kBlack, kFloorDark, 6);
  }
  paintThrough(canvas, opening, inside, f.x, top);
}

void paintWindow(indexCanvas& canvas, const roomFeature& f) {
  const indexCanvas frame = archShape(f.width + 6, f.height + 6);
  indexCanvas stone(frame.width(), frame.height(), kWallLight);
  paintThrough(canvas, frame, stone, f.x - 3, f.y - 3);
  // The view has its own full gradient, so the window shows all three sky tones even in a room
  // without a sky.
  indexCanvas view(f.width, f.height);
  const std::array<uint8_t, 3> sky{kSkyTop, kSkyMiddle, kSkyLow};
  view.gradientRect(0, 0, f.width, f.height, sky);
  // Bars stand a quarter of the width apart: a width of 20 puts them at 5, 10 and 15. The width
  // must be at least 4 for the step to be more than zero.
  for (int x = f.width / 4; x < f.width; x += f.width / 4)
    view.fillRect(x, 0, 1, f.height, kWoodDark);
  view.fillRect(0, f.height / 2, f.width, 1, kWoodDark);
  paintThrough(canvas, archShape(f.width, f.height), view, f.x, f.y);
  // The frame ends 3 rows below the opening, so the sill starts right under it and sticks out 2
  // pixels further on each side.
  canvas.fillRect(f.x - 5, f.y + f.height + 3, f.width + 10, 3, kWallLight);
  canvas.fillRect(f.x - 5, f.y + f.height + 5, f.width + 10, 1, kWallDark);
}

void paintPillar(indexCanvas& canvas, const roomFeature& f) {
  // The middle keeps the plain wall colour: a width of 16 gives 5 light, 6 plain and 5 dark
  // columns. The lower limit of 1 keeps both edges on very thin pillars.
  const int third = std::max(f.width / 3, 1);
  canvas.fillRect(f.x, f.y, f.width, f.height, kWall);
  canvas.fillRect(f.x, f.y, third, f.height, kWallLight);
  canvas.fillRect(f.x + f.width - third, f.y, third, f.height, kWallDark);
  // The capital and the base are the same 6-row slab, 3 pixels wider than the shaft on each side.
  for (const int y : {f.y, f.y + f.height - 6}) {
    canvas.fillRect(f.x - 3, y, f.width + 6, 6, kWallLight);
    canvas.fillRect(f.x - 3, y + 5, f.width + 6, 1, kWallDark);
  }
}

// Paints the trunk first and then three layers of leaves over its upper end, from dark to light.
void paintTree(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  const int trunkWidth = std::max(f.width / 3, 6);
  const int crownY = f.y - f.height;
  canvas.fillRect(f.x - trunkWidth / 2, crownY, trunkWidth, f.height, kWood);
  canvas.fillRect(f.x + trunkWidth / 2 - 2, crownY, 2, f.height, kWoodDark);
  canvas.fillRect(f.x - trunkWidth / 2 - 3, f.y - 3, trunkWidth + 6, 3, kWood);
  // Each layer has smaller circles than the one before, with radii 15, 10 and 5 for a width of 30,
  // and the lighter two are moved left and up. Dark leaves thus stay visible at the lower right,
  // as if lit from the upper left.
  for (int i = 0; i < 7; ++i) {
    const int dx = random.below(f.width) - f.width / 2,
              dy = random.below(f.width / 2) - f.width / 4;
    canvas.fillCircle(f.x + dx, crownY + dy, f.width / 2, kWallDark);
  }
  for (int i = 0; i < 6; ++i) {
    const int dx = random.below(f.width) - f.width / 2,
              dy = random.below(f.width / 2) - f.width / 3;
    canvas.fillCircle(f.x + dx - 2, crownY + dy - 3, f.width / 3, kWall);
  }
  for (int i = 0; i < 5; ++i) {
    const int dx = random.below(f.width) - f.width / 2,
              dy = random.below(f.width / 3) - f.width / 3;
    canvas.fillCircle(f.x + dx - 3, crownY + dy - 5, f.width / 6, kWallLight);
  }
}

void paintStalactites(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  // The loop moves on by each spike's own width plus a gap of 0 to 5. A spike is started anywhere
  // before the right edge, so the last may reach up to 14 pixels beyond it.
  for (int x = f.x; x < f.x + f.width;) {
    const int width = 6 + random.below(10);
    // A height of 30 gives lengths from 10 to 29, so no spike reaches below the rectangle.
    const int length = f.height / 3 + random.below(f.height * 2 / 3);
    const std::array<canvasPoint, 3> spike{
        {{x, f.y}, {x + width, f.y}, {x + width / 2, f.y + length}}};
    canvas.fillPolygon(spike, kWallDark);
    canvas.line({x + 1, f.y}, {x + width / 2, f.y + length - 1}, kWall);
    x += width + random.below(6);
  }
}

void paintLava(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  const std::array<uint8_t, 3> heat{kBright, kFlame, kGlow};
  canvas.gradientRect(f.x, f.y, f.width, f.height, heat);
  for (int i = 0; i < f.width / 12; ++i) {
    // Bubbles start 4 rows down and end 3 rows above the bottom edge, so even a radius of 2 stays
    // within the height. The limit of 1 keeps the range valid for shallow lava.
    const int x = f.x + random.below(f.width),
              y = f.y + 4 + random.below(std::max(f.height - 6, 1));
    canvas.fillCircle(x, y, 1 + random.below(2), kBright);
  }
  canvas.fillRect(f.x, f.y, f.width, 1, kBright);
}

void paintStairs(indexCanvas& canvas, const roomFeature& f) {
  constexpr int kRise = 8;
  // Here height counts steps and width is the depth of one. Each step is a full column down to the
  // ground, 8 rows taller than the last: four steps from y 120 have tops at 112, 104, 96 and 88.
  for (int step = 0; step < f.height; ++step) {
    const int x = f.x + step * f.width, top = f.y - (step + 1) * kRise;
    canvas.fillRect(x, top, f.width, f.y - top, kFloor);
    canvas.fillRect(x, top, f.width, 2, kFloorLight);
    canvas.fillRect(x, top, 1, f.y - top, kFloorDark);
  }
}

// Door and archway share one painter. There is no default case, so a new kind paints nothing until
// it gets a case here.
void paintFeature(indexCanvas& canvas, const roomFeature& f, demoRandom& random) {
  switch (f.kind) {
    case featureKind::sky:
      return paintSky(canvas, f);
    case featureKind::stars:
      return paintStars(canvas, f, random);
    case featureKind::moon:
      return paintMoon(canvas, f);
    case featureKind::mountains:
      return paintMountains(canvas, f, random);
    case featureKind::bricks:
      return paintBricks(canvas, f, random);
    case featureKind::blocks:
      return paintBlocks(canvas, f, random);
    case featureKind::battlements:
      return paintBattlements(canvas, f);
    case featureKind::floor:
      return paintFloor(canvas, f);
    case featureKind::grass:
      return paintGrass(canvas, f, random);
    case featureKind::door:
      return paintDoorway(canvas, f, true);
    case featureKind::archway:
      return paintDoorway(canvas, f, false);
    case featureKind::window:
      return paintWindow(canvas, f);
    case featureKind::pillar:
      return paintPillar(canvas, f);
    case featureKind::tree:
      return paintTree(canvas, f, random);
    case featureKind::stalactites:
      return paintStalactites(canvas, f, random);
    case featureKind::lava:
      return paintLava(canvas, f, random);
    case featureKind::stairs:
      return paintStairs(canvas, f);
  }
}

indexCanvas drawTorch() {
  indexCanvas torch(16, 32);
  torch.fillRect(6, 14, 4, 16, kWood);
  torch.fillRect(8, 14, 2, 16, kWoodDark);
  torch.fillRect(4, 12, 8, 3, kWallDark);
  // The flame is painted after the bracket and overlaps it, so it seems to rise out of the holder.
  torch.fillEllipse(8, 7, 4, 6, kFlame);
  torch.fillEllipse(8, 9, 2, 3, kGlow);
  torch.fillRect(8, 9, 1, 2, kBright);
  return torch;
}

indexCanvas drawBanner() {
  indexCanvas banner(16, 40);
  banner.fillRect(0, 0, 16, 2, kWoodDark);
  // The point at (8, 32) lies 6 rows above the two lower corners and cuts the swallowtail.
  const std::array<canvasPoint, 5> cloth{{{1, 2}, {15, 2}, {15, 38}, {8, 32}, {1, 38}}};
  banner.fillPolygon(cloth, kWood);
  banner.fillRect(1, 2, 2, 34, kWoodDark);
  banner.fillCircle(8, 14, 4, kGlow);
  // The smaller cloth-coloured circle turns the bright one into a ring.
  banner.fillCircle(8, 14, 2, kWood);
  banner.fillRect(4, 22, 8, 2, kGlow);
  return banner;
}

indexCanvas drawBarrel() {
  // The barrel covers columns 4 to 26; the rest of the 32 stays transparent to fill two whole
  // strips.
  indexCanvas barrel(32, 24);
  barrel.fillEllipse(15, 12, 11, 11, kWood);
  barrel.fillRect(5, 1, 21, 22, kWood);
  barrel.fillRect(20, 1, 5, 22, kWoodDark);
  for (const int y : {4, 18}) barrel.fillRect(4, y, 23, 2, kWallDark);
  barrel.fillRect(9, 2, 2, 20, kGlow);
  return barrel;
}

indexCanvas drawCrate() {
  indexCanvas crate(32, 24);
  crate.fillRect(2, 0, 28, 24, kWood);
  crate.frameRect(2, 0, 28, 24, kWoodDark);
  crate.frameRect(3, 1, 26, 22, kWoodDark);
  crate.line({4, 2}, {27, 21}, kWoodDark, 2);
  crate.line({4, 21}, {27, 2}, kWoodDark, 2);
  // Comes last, because it replaces the top row of the outer frame with a lit edge.
  crate.fillRect(2, 0, 28, 1, kGlow);
  return crate;
}

indexCanvas drawBush() {
  indexCanvas bush(32, 20);
  for (const auto& [x, y, radius] :
       {std::array{8, 12, 7}, std::array{17, 9, 9}, std::array{25, 13, 6}})
    bush.fillCircle(x, y, radius, kWallDark);
  bush.fillRect(1, 16, 30, 4, kWallDark);
  for (const auto& [x, y] : {std::array{7, 9}, std::array{15, 5}, std::array{22, 9}})
    bush.fillCircle(x, y, 3, kWall);
  for (const auto& [x, y] : {std::array{14, 4}, std::array{6, 8}}) bush.set(x, y, kWallLight);
  return bush;
}

indexCanvas drawLantern() {
  indexCanvas lantern(16, 24);
  lantern.fillRect(7, 0, 2, 6, kWallDark);
  lantern.fillRect(3, 6, 10, 2, kWoodDark);
  lantern.fillRect(4, 8, 8, 11, kGlow);
  lantern.fillRect(7, 10, 2, 6, kBright);
  // The frame follows the glow, since it overwrites the outermost pixels of the glass.
  lantern.frameRect(4, 8, 8, 11, kWoodDark);
  lantern.fillRect(3, 19, 10, 2, kWoodDark);
  return lantern;
}

}  // namespace

indexCanvas paintRoom(const std::vector<roomFeature>& features, uint32_t seed) {
  indexCanvas canvas(kRoomWidth, kRoomHeight, kBlack);
  // The generator is local, so the same list and seed give the same picture again.
  demoRandom random(seed);
  for (const roomFeature& f : features) paintFeature(canvas, f, random);
  return canvas;
}

indexCanvas drawOverlay(overlayKind kind) {
  switch (kind) {
    case overlayKind::torch:
      return drawTorch();
    case overlayKind::banner:
      return drawBanner();
    case overlayKind::barrel:
      return drawBarrel();
    case overlayKind::crate:
      return drawCrate();
    case overlayKind::bush:
      return drawBush();
    case overlayKind::lantern:
      return drawLantern();
  }
  // Reached only for a value outside the enumeration; the result is a blank overlay one strip
  // wide.
  return indexCanvas(16, 16);
}

}  // namespace Sablewind::demo
