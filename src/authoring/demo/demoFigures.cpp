/*
 * Draws the demo's actors and items from simple shapes on canvases of colour indices. An actor's
 * pose number picks a row of limb positions from a table, and the body, head and clothes are
 * placed by fixed coordinates in the code. Shapes are painted from back to front, so the order of
 * the calls decides what hides what. The dark outline comes last, once the silhouette is complete.
 */
#include "authoring/demo/demoFigures.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "authoring/demo/demoPalettes.h"

namespace Sablewind::demo {

namespace {

using namespace shared;

// Where the limbs of a figure end for one pose; the hips, shoulders and head are fixed, the
// upper body moves down by bob.
struct figurePose {
  // Canvas positions for bob 0, with y growing downwards. The drawing code adds bob to the arms
  // and the weapon but not to the knees and feet, so the feet stay on the ground while the body
  // sinks.
  canvasPoint backKnee, backFoot, frontKnee, frontFoot;
  canvasPoint backElbow, backHand, frontElbow, frontHand;
  canvasPoint weaponTip;
  int bob;
};

// The hero faces right, so the weapon hand and the tip lie at the larger x. Bob is not included in
// the rows: in the sixth pose the tip at y 11 is drawn at 11 + 2 = 13.
constexpr std::array<figurePose, kHeroPoses> kHeroPoseTable = {{
    {{14, 34}, {13, 41}, {18, 34}, {19, 41}, {11, 20}, {11, 25}, {21, 19}, {24, 22}, {29, 10}, 0},
    {{12, 33}, {9, 41}, {20, 33}, {22, 41}, {13, 20}, {15, 25}, {21, 20}, {24, 23}, {30, 12}, 1},
    {{15, 34}, {15, 41}, {19, 32}, {18, 39}, {12, 20}, {12, 25}, {21, 19}, {24, 22}, {29, 10}, 0},
    {{20, 33}, {22, 41}, {12, 33}, {9, 41}, {10, 20}, {9, 25}, {21, 20}, {24, 23}, {30, 12}, 1},
    {{17, 32}, {16, 39}, {17, 34}, {17, 41}, {12, 20}, {12, 25}, {21, 19}, {24, 22}, {29, 10}, 0},
    {{11, 33}, {8, 41}, {22, 33}, {24, 41}, {10, 19}, {8, 23}, {22, 17}, {26, 18}, {31, 11}, 2},
    {{12, 33}, {9, 41}, {21, 33}, {23, 41}, {10, 19}, {8, 23}, {21, 12}, {22, 8}, {30, 2}, 1},
}};

// The goblin faces left, so here the front arm and the club have the smaller x. In the fourth pose
// the club's head is down at y 38, the end of a blow.
constexpr std::array<figurePose, kGoblinPoses> kGoblinPoseTable = {{
    {{12, 36}, {11, 42}, {20, 36}, {21, 42}, {24, 23}, {22, 28}, {7, 22}, {6, 17}, {3, 4}, 0},
    {{10, 35}, {7, 42}, {21, 35}, {24, 42}, {25, 23}, {24, 28}, {7, 23}, {6, 18}, {2, 5}, 1},
    {{14, 36}, {14, 42}, {19, 35}, {20, 41}, {24, 23}, {21, 28}, {7, 22}, {6, 17}, {3, 4}, 0},
    {{9, 35}, {6, 42}, {21, 36}, {24, 42}, {24, 22}, {23, 27}, {6, 24}, {4, 28}, {1, 38}, 2},
    {{13, 36}, {14, 42}, {21, 36}, {24, 42}, {26, 21}, {28, 25}, {9, 21}, {8, 15}, {10, 3}, 0},
}};

canvasPoint moved(canvasPoint point, int dx, int dy) {
  return {point.x + dx, point.y + dy};
}

void drawLeg(indexCanvas& canvas, canvasPoint hip, canvasPoint knee, canvasPoint foot,
             uint8_t cloth, uint8_t boot, int width, int toe) {
  canvas.line(hip, knee, cloth, width);
  canvas.line(knee, foot, cloth, width);
  // The boot points forward: right for the hero (toe > 0), left for the goblin.
  const int left = toe > 0 ? foot.x - 1 : foot.x + toe - 1;
  canvas.fillRect(left, foot.y - 2, std::abs(toe) + 3, 3, boot);
}

void drawArm(indexCanvas& canvas, canvasPoint shoulder, canvasPoint elbow, canvasPoint hand,
             uint8_t sleeve, uint8_t skin, int width) {
  canvas.line(shoulder, elbow, sleeve, width);
  // The forearm is one pixel thinner than the upper arm, so width has to be at least 2.
  canvas.line(elbow, hand, skin, width - 1);
}

void drawSword(indexCanvas& canvas, canvasPoint hand, canvasPoint tip) {
  canvas.line(hand, tip, kCream);
  // The cross-guard lies across the blade.
  const bool upright = std::abs(tip.y - hand.y) > std::abs(tip.x - hand.x);
  if (upright)
    canvas.line(moved(hand, -2, 0), moved(hand, 3, 0), kGold);
  else
    canvas.line(moved(hand, 0, -2), moved(hand, 0, 2), kGold);
  // Puts back the hand pixel that the blade and the guard have just covered.
  canvas.set(hand.x, hand.y, kSkin);
}

void drawClub(indexCanvas& canvas, canvasPoint hand, canvasPoint tip) {
  canvas.line(hand, tip, kBrown, 2);
  // Painted over the end of the shaft. The spikes below sit 4 pixels from the centre, one beyond
  // the radius.
  canvas.fillCircle(tip.x, tip.y, 3, kStone);
  canvas.set(tip.x - 1, tip.y - 1, kCream);
  for (const auto& spike : {canvasPoint{-4, 0}, canvasPoint{4, 0}, canvasPoint{0, -4}})
    canvas.set(tip.x + spike.x, tip.y + spike.y, kCream);
}

// Guards the table lookups, which do no range check of their own.
void checkPose(int pose, int count) {
  if (pose < 0 || pose >= count) throw std::invalid_argument("figure: no such pose");
}

}  // namespace

indexCanvas drawHero(int pose) {
  checkPose(pose, kHeroPoses);
  const figurePose& p = kHeroPoseTable[static_cast<std::size_t>(pose)];
  indexCanvas frame(kFrameWidth, kFrameHeight);
  const int b = p.bob;
  const canvasPoint backShoulder{13, 14 + b}, frontShoulder{19, 14 + b};
  drawArm(frame, backShoulder, moved(p.backElbow, 0, b), moved(p.backHand, 0, b), kDeepBlue, kSkin,
          3);
  drawLeg(frame, {15, 26}, p.backKnee, p.backFoot, kDeepBlue, kBrown, 3, 3);
  // Only the top edge follows bob; the hem stays at row 27 and covers the hips at row 26. The body
  // is therefore squashed rather than shifted, and no gap opens above the legs.
  const std::array<canvasPoint, 4> tunic{{{12, 13 + b}, {20, 13 + b}, {19, 27}, {13, 27}}};
  frame.fillPolygon(tunic, kBlue);
  // The height shrinks by bob so that the shaded back edge ends at row 26 in each pose: with bob 2
  // it runs from 15 for 12 rows.
  frame.fillRect(12, 13 + b, 2, 14 - b, kDeepBlue);
  frame.fillRect(13, 24, 7, 2, kGold);
  frame.fillRect(15, 10 + b, 3, 3, kSkin);
  frame.fillCircle(15, 5 + b, 4, kBrown);
  // The face lies forward of and below the hair circle, which leaves hair showing at the top and
  // back.
  frame.fillCircle(17, 7 + b, 3, kSkin);
  frame.set(19, 6 + b, kNight);
  drawLeg(frame, {17, 26}, p.frontKnee, p.frontFoot, kDeepBlue, kBrown, 3, 3);
  drawSword(frame, moved(p.frontHand, 0, b), moved(p.weaponTip, 0, b));
  // Drawn after the sword so that the hand closes over the grip.
  drawArm(frame, frontShoulder, moved(p.frontElbow, 0, b), moved(p.frontHand, 0, b), kBlue, kSkin,
          3);
  frame.outline(0, kNight);
  return frame;
}

indexCanvas drawGoblin(int pose) {
  checkPose(pose, kGoblinPoses);
  const figurePose& p = kGoblinPoseTable[static_cast<std::size_t>(pose)];
  indexCanvas frame(kFrameWidth, kFrameHeight);
  const int b = p.bob;
  drawArm(frame, {21, 17 + b}, moved(p.backElbow, 0, b), moved(p.backHand, 0, b), kDarkGreen,
          kDarkGreen, 4);
  drawLeg(frame, {19, 31}, p.backKnee, p.backFoot, kDarkGreen, kBrown, 4, -3);
  const std::array<canvasPoint, 4> armour{{{9, 16 + b}, {23, 16 + b}, {22, 31}, {10, 31}}};
  frame.fillPolygon(armour, kStone);
  // Bob is at most 2, so there are three bands in each pose and they stay above the belt at row
  // 28: rows 19, 22 and 25 without bob, 21, 24 and 27 with bob 2.
  for (int row = 19 + b; row < 28; row += 3) frame.fillRect(11, row, 11, 1, kViolet);
  frame.fillRect(10, 28, 13, 2, kBrown);
  const std::array<canvasPoint, 4> loincloth{{{12, 30}, {20, 30}, {18, 36}, {14, 36}}};
  frame.fillPolygon(loincloth, kDarkRed);
  const std::array<canvasPoint, 3> ear{{{20, 8 + b}, {27, 5 + b}, {21, 13 + b}}};
  frame.fillPolygon(ear, kGreen);
  // Covers the root of the ear; the helmet then covers the top of the head.
  frame.fillCircle(15, 10 + b, 6, kGreen);
  frame.fillRect(9, 12 + b, 6, 3, kDarkGreen);
  frame.fillEllipse(15, 6 + b, 7, 3, kStone);
  frame.line({15, 1 + b}, {15, 3 + b}, kCream);
  frame.fillRect(10, 9 + b, 2, 2, kRed);
  frame.set(10, 14 + b, kCream);
  frame.set(13, 14 + b, kCream);
  drawLeg(frame, {13, 31}, p.frontKnee, p.frontFoot, kGreen, kBrown, 4, -3);
  drawClub(frame, moved(p.frontHand, 0, b), moved(p.weaponTip, 0, b));
  drawArm(frame, {11, 17 + b}, moved(p.frontElbow, 0, b), moved(p.frontHand, 0, b), kGreen, kGreen,
          4);
  frame.outline(0, kNight);
  return frame;
}

indexCanvas drawItem(itemKind kind) {
  // Widths stay multiples of 16 because the items are later cut into 16-pixel column strips.
  indexCanvas item(kind == itemKind::chest ? 32 : 16, 16);
  switch (kind) {
    case itemKind::key:
      item.fillCircle(5, 8, 3, kGold);
      // Index 0 is the background, so this punches the hole in the key's ring.
      item.fillRect(4, 7, 3, 3, 0);
      item.line({8, 8}, {14, 8}, kGold, 2);
      item.fillRect(11, 10, 2, 3, kGold);
      item.fillRect(14, 10, 1, 2, kGold);
      item.set(3, 6, kCream);
      break;
    case itemKind::potion:
      item.fillCircle(8, 10, 5, kRed);
      item.fillRect(6, 3, 5, 4, kCream);
      item.fillRect(6, 1, 5, 2, kBrown);
      item.fillRect(5, 11, 7, 3, kDarkRed);
      item.set(6, 8, kCream);
      item.set(5, 9, kCream);
      break;
    case itemKind::gem: {
      const std::array<canvasPoint, 4> upper{{{8, 2}, {15, 7}, {8, 8}, {1, 7}}};
      const std::array<canvasPoint, 3> lower{{{1, 7}, {15, 7}, {8, 15}}};
      item.fillPolygon(lower, kViolet);
      // Painted second because its lowest point, at y 8, reaches into the lower half.
      item.fillPolygon(upper, kSky);
      item.line({8, 3}, {8, 13}, kBlue);
      item.set(5, 5, kCream);
      item.set(6, 4, kCream);
      break;
    }
    case itemKind::scroll:
      item.fillRect(3, 4, 10, 9, kCream);
      item.fillCircle(3, 8, 2, kBrown);
      item.fillCircle(12, 8, 2, kBrown);
      for (int row = 6; row <= 10; row += 2) item.line({5, row}, {9, row}, kStone);
      item.set(9, 11, kRed);
      break;
    case itemKind::coins:
      // Stacked from the bottom up, at y 12, 10, 8 and 6, so each coin hides part of the one
      // beneath. The top one is then repainted as a cream rim around a gold centre.
      for (int level = 0; level < 4; ++level) item.fillEllipse(8, 12 - 2 * level, 5, 2, kGold);
      item.fillEllipse(8, 6, 5, 2, kCream);
      item.fillEllipse(8, 6, 3, 1, kGold);
      item.line({3, 12}, {13, 12}, kBrown);
      break;
    case itemKind::chest:
      item.fillRect(2, 5, 28, 10, kBrown);
      item.fillEllipse(16, 5, 14, 3, kDarkRed);
      item.fillRect(2, 4, 28, 2, kDarkRed);
      // The bands come after the lid so that they run across both lid and body, and the lock goes
      // over the middle one.
      for (int x : {4, 15, 26}) item.fillRect(x, 3, 2, 12, kGold);
      item.fillRect(14, 8, 4, 3, kCream);
      break;
  }
  item.outline(0, kNight);
  return item;
}

}  // namespace Sablewind::demo
