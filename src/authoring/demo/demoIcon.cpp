#include "authoring/demo/demoIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sablewind::demo {

namespace {

struct colour {
  double red, green, blue;
};

constexpr colour kSkyTop = {24, 14, 62};
constexpr colour kSkyBottom = {92, 46, 112};
constexpr colour kMoon = {244, 232, 196};
constexpr colour kWind = {150, 224, 214};
constexpr colour kRidge = {12, 8, 24};

// A gust: a straight stroke from (startX, y) to (endX, y) that curls up and back over a
// circle of the given radius, drawn with a pen of half width halfWidth.
struct gust {
  double startX, endX, y, radius, halfWidth;
};
constexpr gust kGusts[] = {
    {0.10, 0.50, 0.47, 0.10, 0.034},
    {0.20, 0.74, 0.61, 0.075, 0.028},
    {0.06, 0.32, 0.33, 0.065, 0.024},
};

// The ridge's peaks: (x, height of the peak, slope of its sides).
struct peak {
  double x, y, slope;
};
constexpr peak kPeaks[] = {{0.20, 0.72, 0.85}, {0.60, 0.78, 1.05}, {0.92, 0.70, 0.75}};

double distanceToGust(const gust& g, double x, double y) {
  const double along = std::clamp(x, g.startX, g.endX);
  double nearest = std::hypot(x - along, y - g.y);
  // The curl: three quarters of the circle above the stroke's end, from its bottom (where the
  // stroke meets it) round the right, the top and to the left; the lower left quarter is open.
  const double centreX = g.endX, centreY = g.y - g.radius;
  const double dx = x - centreX, dy = y - centreY;
  const bool openQuarter = dx < 0 && dy > 0;
  if (!openQuarter) nearest = std::min(nearest, std::abs(std::hypot(dx, dy) - g.radius));
  nearest = std::min(nearest, std::hypot(x - (centreX - g.radius), y - centreY));
  return nearest;
}

bool onRidge(double x, double y) {
  for (const auto& p : kPeaks)
    if (y > p.y + p.slope * std::abs(x - p.x)) return true;
  return false;
}

colour sample(double x, double y) {
  if (onRidge(x, y)) return kRidge;
  for (const auto& g : kGusts)
    if (distanceToGust(g, x, y) <= g.halfWidth) return kWind;
  if (std::hypot(x - 0.73, y - 0.25) <= 0.13) return kMoon;
  const double t = std::clamp(y, 0.0, 1.0);
  return {kSkyTop.red + (kSkyBottom.red - kSkyTop.red) * t,
          kSkyTop.green + (kSkyBottom.green - kSkyTop.green) * t,
          kSkyTop.blue + (kSkyBottom.blue - kSkyTop.blue) * t};
}

}  // namespace

rgbPicture drawIcon(int size) {
  constexpr int kSamples = 4;
  size = std::max(size, 1);
  rgbPicture icon{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const colour c =
              sample((column + (sx + 0.5) / kSamples) / size, (row + (sy + 0.5) / kSamples) / size);
          sum = {sum.red + c.red, sum.green + c.green, sum.blue + c.blue};
        }
      }
      const double samples = kSamples * kSamples;
      auto* out = &icon.rgb[(static_cast<std::size_t>(row) * size + column) * 3];
      out[0] = static_cast<uint8_t>(std::lround(sum.red / samples));
      out[1] = static_cast<uint8_t>(std::lround(sum.green / samples));
      out[2] = static_cast<uint8_t>(std::lround(sum.blue / samples));
    }
  }
  return icon;
}

}  // namespace Sablewind::demo
