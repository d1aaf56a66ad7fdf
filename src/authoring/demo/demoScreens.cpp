/*
 * Draws the two logos, the status panel and the level title pieces, each on a new canvas that is
 * returned to the caller. Every picture is layered from back to front: gradient or stone first,
 * then shapes, then text. Random details use fixed seeds, so repeated calls give the same pixels.
 * Rings, swirls and rays rest on spiralPoint, which does its trigonometry in whole numbers from a
 * sine table. The logos use bare palette indexes, the other pictures named ones, so the indexes
 * must match the palette that each picture is shown with.
 */
#include "authoring/demo/demoScreens.h"

#include <array>
#include <string>

#include "authoring/demo/demoFont.h"
#include "authoring/demo/demoPalettes.h"
#include "authoring/demo/demoRandom.h"

namespace Sablewind::demo {

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kGameWidth = 240;  // the rooms and title pictures cover the panel up to here
constexpr int kGameHeight = 144;

// sin of k 32nds of a turn, times 1024.
constexpr int kSine[32] = {0,    200,   392,   569,   724,  851,  946,  1004, 1024, 1004, 946,
                           851,  724,   569,   392,   200,  0,    -200, -392, -569, -724, -851,
                           -946, -1004, -1024, -1004, -946, -851, -724, -569, -392, -200};

int sine(int turn) {
  // The second remainder brings negative angles into the table: -1 becomes 31 and gives -200,
  // while 40 becomes 8 and gives 1024.
  return kSine[((turn % 32) + 32) % 32];
}

// A wind swirl: a spiral of thick strokes that grows outwards.
void drawSwirl(indexCanvas& canvas, canvasPoint centre, int turns, int growth, uint8_t colour,
               int penWidth) {
  canvasPoint last = centre;
  // There are 32 strokes to a turn and the radius grows by growth in each. Three turns with growth
  // 14 make 96 strokes and end at radius 42.
  for (int step = 1; step <= 32 * turns; ++step) {
    const canvasPoint next = spiralPoint(centre, step, step * growth / 32);
    canvas.line(last, next, colour, penWidth);
    last = next;
  }
}

// Punches a smaller disc out of a larger one on a canvas of its own. Since index 0 is left out of
// the copy, the picture inside the ring survives, and the ring's own colour must not be 0.
void drawRing(indexCanvas& canvas, canvasPoint centre, int radius, int width, uint8_t colour) {
  indexCanvas disc(2 * radius + 1, 2 * radius + 1);
  disc.fillCircle(radius, radius, radius, 1);
  disc.fillCircle(radius, radius, radius - width, 0);
  disc.replace(1, colour);
  canvas.draw(disc, centre.x - radius, centre.y - radius, 0);
}

// Stars in the given colours, only where the canvas shows the colour of the night.
void drawStars(indexCanvas& canvas, int x, int y, int width, int height, int count, uint32_t seed,
               std::initializer_list<uint8_t> colours, uint8_t night) {
  demoRandom random(seed);
  // Copied to a vector because an initializer list cannot be indexed. It needs at least one
  // colour.
  const std::vector<uint8_t> shades(colours);
  for (int i = 0; i < count; ++i) {
    const int sx = x + random.below(width), sy = y + random.below(height);
    // The colour is drawn even if the point is then rejected, so each star takes three draws and
    // the positions of later stars do not depend on what lies below.
    const uint8_t colour =
        shades[static_cast<std::size_t>(random.below(static_cast<int>(shades.size())))];
    if (canvas.at(sx, sy) == night) canvas.set(sx, sy, colour);
  }
}

// Stone blocks with a bevel: light top and left edges, dark bottom and right edges.
void drawStoneBlocks(indexCanvas& picture, int x, int y, int width, int height, uint32_t seed) {
  using namespace panel;
  demoRandom random(seed);
  // A canvas of its own cuts the overhanging blocks at the edges of the area.
  indexCanvas canvas(width, height);
  constexpr int kBlockWidth = 20, kBlockHeight = 10;
  for (int row = 0; row * kBlockHeight < height; ++row) {
    // Odd rows move right by 10, half a block, and column -1 fills the gap that this leaves at the
    // left.
    const int shift = (row % 2) * kBlockWidth / 2;
    for (int column = -1; column * kBlockWidth < width; ++column) {
      const int bx = column * kBlockWidth + shift, by = row * kBlockHeight;
      const uint8_t face = random.below(5) == 0 ? kStoneDark : kStone;
      canvas.fillRect(bx, by, kBlockWidth, kBlockHeight, face);
      // The light edges stop one pixel short and the dark ones are painted after them, so the dark
      // colour holds the corners where the two meet.
      canvas.fillRect(bx, by, kBlockWidth - 1, 1, kStoneLight);
      canvas.fillRect(bx, by, 1, kBlockHeight - 1, kStoneLight);
      canvas.fillRect(bx, by + kBlockHeight - 1, kBlockWidth, 1, kStoneDeep);
      canvas.fillRect(bx + kBlockWidth - 1, by, 1, kBlockHeight, kStoneDeep);
      if (random.below(3) == 0) {
        // One by one, so that the bytes do not depend on the compiler's order of arguments.
        const int sy = by + 2 + random.below(6);
        const int sx = bx + 3 + random.below(14);
        canvas.set(sx, sy, kStoneDark);
      }
    }
  }
  picture.draw(canvas, x, y, 0xFF);
}

// A recessed slot: dark inside, shadowed top and left, lit bottom and right.
void drawSlot(indexCanvas& canvas, int x, int y, int width, int height) {
  using namespace panel;
  // Three nested fills make the bevel. The second leaves the last row and column bright, and the
  // third leaves a dark line at the top and left, so their order matters.
  canvas.fillRect(x, y, width, height, kStoneBright);
  canvas.fillRect(x, y, width - 1, height - 1, kStoneDeep);
  canvas.fillRect(x + 1, y + 1, width - 2, height - 2, kSlot);
}

void drawMedallion(indexCanvas& canvas, canvasPoint centre) {
  using namespace panel;
  // The bronze disc sits one pixel up and left of the darker one behind it, which leaves a broader
  // shadow at the lower right.
  canvas.fillCircle(centre.x, centre.y, 27, kBronzeDark);
  canvas.fillCircle(centre.x - 1, centre.y - 1, 25, kBronze);
  canvas.fillCircle(centre.x, centre.y, 22, kStoneDeep);
  const std::array<uint8_t, 3> sky{kSlot, kStoneDeep, kBlue};
  // The gradient can fill only a rectangle, so it goes on a 41 x 41 square and is copied through a
  // round mask of radius 20.
  indexCanvas disc(41, 41, 0);
  disc.gradientRect(0, 0, 41, 41, sky);
  indexCanvas mask(41, 41, 0);
  mask.fillCircle(20, 20, 20, 1);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x)
      if (mask.at(x, y)) canvas.set(centre.x - 20 + x, centre.y - 20 + y, disc.at(x, y));
  // Three turns with growth 6 end at radius 18, just inside the sky disc.
  drawSwirl(canvas, centre, 3, 6, kCream, 2);
  // Four studs a quarter turn apart, centred at radius 26 on the bronze rim.
  for (int point = 0; point < 32; point += 8) {
    const canvasPoint tip = spiralPoint(centre, point, 26);
    canvas.fillCircle(tip.x, tip.y, 2, kGoldLight);
  }
}

// Text in one flat colour with a shadow; the remaining style fields keep their defaults.
textStyle plainText(uint8_t colour, uint8_t shadow) {
  textStyle style;
  style.fill = {colour};
  style.shadow = shadow;
  return style;
}

}  // namespace

canvasPoint spiralPoint(canvasPoint centre, int turn, int radius) {
  // A quarter turn is 8 steps, so sine(turn + 8) is the cosine. Turn 0 points right and turn 8
  // down, as rows grow downwards. The product is taken before the division to keep precision: turn
  // 4 with radius 63 gives 724 * 63 / 1024, which is 44 both ways.
  return {centre.x + sine(turn + 8) * radius / 1024, centre.y + sine(turn) * radius / 1024};
}

indexCanvas drawEmblemLogo() {
  indexCanvas logo(kScreenWidth, kScreenHeight, 0);
  const canvasPoint centre{160, 78};
  const std::array<uint8_t, 4> sky{1, 2, 3, 4};
  indexCanvas disc(97, 97, 0);
  disc.gradientRect(0, 0, 97, 97, sky);
  indexCanvas mask(97, 97, 0);
  mask.fillCircle(48, 48, 48, 1);
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 97; ++x)
      if (mask.at(x, y)) logo.set(centre.x - 48 + x, centre.y - 48 + y, disc.at(x, y));
  drawRing(logo, centre, 56, 5, 8);
  // A thinner ring, one pixel up and left, lies on the first as a highlight.
  drawRing(logo, {centre.x - 1, centre.y - 1}, 55, 2, 10);
  // Eight rays, long and short in turn, with tips at radius 72 and 63. Their bases are one step to
  // either side on radius 56, the outer edge of the ring, so they seem to grow out of it. The
  // first base uses turn -1, which sine wraps.
  for (int point = 0; point < 32; point += 4) {
    const canvasPoint outer = spiralPoint(centre, point, point % 8 == 0 ? 72 : 63);
    const canvasPoint left = spiralPoint(centre, point - 1, 56),
                      right = spiralPoint(centre, point + 1, 56);
    const std::array<canvasPoint, 3> ray{{left, outer, right}};
    logo.fillPolygon(ray, point % 8 == 0 ? 9 : 7);
  }
  // The swirl ends at radius 42, inside the disc of radius 48. The thin second one, moved by one
  // pixel, runs along it as an inner line.
  drawSwirl(logo, centre, 3, 14, 5, 3);
  drawSwirl(logo, {centre.x + 1, centre.y + 1}, 3, 14, 6, 1);
  textStyle title;
  title.fill = {10, 9, 9, 8, 7};
  title.shadow = 11;
  title.outline = 14;
  title.scale = 4;
  title.advance = 6;
  drawCentredText(logo, 160, 146, "SABLEWIND", title);
  drawCentredText(logo, 160, 186, "PRESENTS", plainText(4, 2));
  return logo;
}

indexCanvas drawSunriseLogo() {
  indexCanvas logo(kScreenWidth, kScreenHeight, 0);
  const std::array<uint8_t, 6> sky{1, 2, 3, 4, 5, 6};
  logo.gradientRect(0, 0, kScreenWidth, 140, sky);
  // Accepts stars only where the gradient still shows index 1, so they must come before the sun
  // and the hills but after the sky.
  drawStars(logo, 0, 0, kScreenWidth, 40, 60, 7, {15, 14}, 1);
  // The sun, cut by bands of sky towards its lower edge.
  indexCanvas sun(89, 89, 0);
  sun.fillCircle(44, 44, 44, 6);
  sun.fillCircle(44, 44, 38, 7);
  // The bands get thicker downwards: rows 30, 37, 44, 51 and 58, with 1 to 5 rows each. They are
  // set to 0, which the copy leaves out, so the sky shows through.
  for (int band = 0; band < 5; ++band) sun.fillRect(0, 30 + band * 7, 89, band + 1, 0);
  // The 62 rows kept end at row 139, right above the horizon at 140, and column 116 puts the
  // centre at 160.
  logo.draw(sun.cropped(0, 0, 89, 62), 116, 78, 0);
  const std::array<canvasPoint, 9> far{{{0, 140},
                                        {0, 104},
                                        {46, 84},
                                        {90, 108},
                                        {140, 92},
                                        {200, 112},
                                        {258, 80},
                                        {320, 102},
                                        {320, 140}}};
  // The far hills hide the sun below their ridge, and the near ones then cover the far ones. Both
  // polygons run along row 140, where the next strip hides the seam.
  logo.fillPolygon(far, 10);
  const std::array<canvasPoint, 8> near{
      {{0, 140}, {0, 118}, {60, 110}, {120, 128}, {180, 116}, {250, 126}, {320, 112}, {320, 140}}};
  logo.fillPolygon(near, 9);
  logo.fillRect(0, 140, kScreenWidth, 3, 8);
  // Light on the water below the hills.
  for (int row = 0; row < 6; ++row)
    logo.fillRect(150 - 6 * row, 146 + 4 * row, 20 + 12 * row, 1, 5);
  textStyle title;
  title.fill = {15, 15, 14};
  title.shadow = 2;
  title.scale = 2;
  title.advance = 6;
  drawCentredText(logo, 160, 16, "A TALE OF THE SIX WINDS", title);
  drawCentredText(logo, 160, 176, "A DEMO QUEST FOR THE SABLEWIND ENGINE", plainText(14, 9));
  return logo;
}

indexCanvas drawPanel() {
  using namespace panel;
  indexCanvas picture(kScreenWidth, kScreenHeight, kBlack);
  // The two stone areas form an L round the game window, which stays black. Different seeds keep
  // their patterns apart.
  drawStoneBlocks(picture, kGameWidth, 0, kScreenWidth - kGameWidth, kScreenHeight, 22);
  drawStoneBlocks(picture, 0, kGameHeight, kGameWidth, kScreenHeight - kGameHeight, 23);
  // A bronze rim round the game's window.
  picture.fillRect(kGameWidth, 0, 4, kGameHeight + 4, kBronze);
  picture.fillRect(0, kGameHeight, kGameWidth + 4, 4, kBronze);
  // The outer edge of the rim is dark and the inner one, next to the game, is light. These lines
  // go over the bronze and so must follow it.
  picture.fillRect(kGameWidth + 3, 0, 1, kGameHeight + 4, kBronzeDark);
  picture.fillRect(0, kGameHeight + 3, kGameWidth + 4, 1, kBronzeDark);
  picture.fillRect(kGameWidth, 0, 1, kGameHeight, kGoldLight);
  picture.fillRect(0, kGameHeight, kGameWidth, 1, kGoldLight);

  const textStyle label = plainText(kCream, kStoneDeep);
  drawCentredText(picture, 283, 8, "FOE", label);
  // The slot leaves 3 rows above and below the bar: rows 18 to 28 around a bar in rows 21 to 25.
  drawSlot(picture, 251, kEnemyBarTop - 3, 68, kEnemyBarRows + 6);
  drawMedallion(picture, {282, 82});
  const textStyle hint = plainText(kGoldLight, kStoneDeep);
  drawCentredText(picture, 282, 140, "FIRE", hint);
  drawCentredText(picture, 282, 152, "FOR THE", hint);
  drawCentredText(picture, 282, 164, "NEXT ROOM", hint);

  textStyle title;
  title.fill = {kCream, kGoldLight, kGoldLight, kBronze};
  title.shadow = kStoneDeep;
  title.scale = 2;
  title.advance = 6;
  drawText(picture, 12, 158, "SABLEWIND", title);
  drawText(picture, 14, 180, "THE SIX WINDS", plainText(kStoneBright, kStoneDeep));
  drawText(picture, kPlayerBarLeft, 155, "HERO", label);
  constexpr int kBarLength = kPlayerBarPieces * kPlayerBarPieceWidth;
  // The bar is 34 pieces of 2 pixels, 68 in all. With 3 pixels around it the slot spans columns
  // 143 to 216 and rows 165 to 176. Sizes come from the shared constants, so the slot follows if
  // the bar moves.
  drawSlot(picture, kPlayerBarLeft - 3, kPlayerBarTop - 3, kBarLength + 6, kPlayerBarRows + 6);
  return picture;
}

indexCanvas drawTitlePicture() {
  using namespace shared;
  indexCanvas title(kGameWidth, 89, kBlack);
  const std::array<uint8_t, 4> sky{kNight, kDeepBlue, kBlue, kViolet};
  title.gradientRect(0, 0, kGameWidth, 89, sky);
  drawStars(title, 0, 0, kGameWidth, 50, 70, 89, {kCream, kSky}, kNight);
  title.fillCircle(226, 50, 7, kCream);
  // A second disc in the sky's colour bites the first into a crescent. It is a fixed kBlue, so it
  // blends in only where the gradient has that shade.
  title.fillCircle(229, 48, 6, kBlue);
  const std::array<canvasPoint, 9> far{{{0, 89},
                                        {0, 66},
                                        {30, 58},
                                        {62, 70},
                                        {104, 54},
                                        {150, 68},
                                        {192, 56},
                                        {240, 66},
                                        {240, 89}}};
  // The hills come after the stars and the moon, with the darker near range on top. Their corners
  // lie on the picture's edges, so no sky is left below them.
  title.fillPolygon(far, kDeepBlue);
  const std::array<canvasPoint, 8> near{
      {{0, 89}, {0, 78}, {44, 72}, {90, 82}, {138, 74}, {186, 84}, {240, 76}, {240, 89}}};
  title.fillPolygon(near, kNight);
  textStyle big;
  big.fill = {kCream, kCream, kGold, kGold, kBrown};
  big.shadow = kBlack;
  big.outline = kNight;
  big.scale = 4;
  big.advance = 6;
  drawCentredText(title, 120, 10, "SABLEWIND", big);
  drawCentredText(title, 120, 48, "THE SIX WINDS", plainText(kCream, kBlack));
  return title;
}

indexCanvas drawLevelStrip(int levelNumber, std::string_view levelName) {
  using namespace shared;
  indexCanvas strip(kGameWidth, 39, kBlack);
  // Nested fills make the plate: gold covers columns 36 to 203 and rows 1 to 37, and the red field
  // starts 2 pixels further in.
  strip.fillRect(36, 1, 168, 37, kGold);
  strip.fillRect(38, 3, 164, 33, kDarkRed);
  strip.frameRect(40, 5, 160, 29, kBrown);
  // The studs are centred on the four corner pixels of the gold plate, so part of each reaches
  // past it.
  for (const int x : {36, 203})
    for (const int y : {1, 37}) strip.fillCircle(x, y, 2, kCream);
  textStyle number;
  number.fill = {kCream, kCream, kGold};
  number.shadow = kBlack;
  number.scale = 2;
  number.advance = 6;
  drawCentredText(strip, 120, 8, "LEVEL " + std::to_string(levelNumber), number);
  // The name is neither shortened nor wrapped, so the caller must pass one that fits the plate.
  drawCentredText(strip, 120, 25, levelName, plainText(kCream, kBlack));
  return strip;
}

}  // namespace Sablewind::demo
