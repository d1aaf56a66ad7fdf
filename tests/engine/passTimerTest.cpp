#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/passTimer.h"

namespace Sablewind {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Each pass ready at a time (in microseconds from the first), the time it starts.
std::vector<long> startsOf(passTimer& timer, const std::vector<long>& ready) {
  const auto origin = passTimer::clock::time_point{} + std::chrono::hours(1);
  std::vector<long> starts;
  for (long at : ready) {
    const auto start = timer.startOfPass(origin + microseconds(at));
    starts.push_back(std::chrono::duration_cast<microseconds>(start - origin).count());
  }
  return starts;
}

TEST(passTimer, passesStartOnStepsOfTenMillisecondsWhateverTheirWork) {
  const struct {
    const char* what;
    std::vector<long> ready, starts;
  } cases[] = {
      {"quick passes wait for their marks",
       {0, 300, 10'050, 20'900, 30'010},
       {0, 10'000, 20'000, 30'000, 40'000}},
      {"a pass late by less than a period starts at once; the next keeps its mark",
       {0, 14'000, 20'500, 30'100},
       {0, 14'000, 20'500, 30'100}},
      {"late again and again by less than a period: no mark moves",
       {0, 19'000, 28'000, 37'000, 40'000},
       {0, 19'000, 28'000, 37'000, 40'000}},
      {"a stall gives up the marks it missed: one pass at once, then the next mark",
       {0, 1'234'000, 1'234'100, 1'240'000, 1'250'500},
       {0, 1'234'000, 1'240'000, 1'250'000, 1'260'000}},
      {"exactly a period late is a stall of one mark", {0, 20'000, 20'000}, {0, 20'000, 30'000}},
  };
  for (const auto& c : cases) {
    passTimer timer;
    EXPECT_EQ(startsOf(timer, c.ready), c.starts) << c.what;
  }
}

TEST(passTimer, aThousandPassesKeepTheirMarksWithoutDrift) {
  passTimer timer;
  std::vector<long> ready;
  // Each pass ready when the one before has done its work, 0.3 to 9.9 ms after it started (as
  // work and late wake-ups vary).
  ready.push_back(0);
  for (long pass = 1; pass < 1000; ++pass)
    ready.push_back((pass - 1) * 10'000 + (pass * 7919) % 9'600 + 300);
  const auto starts = startsOf(timer, ready);
  for (long pass = 1; pass < 1000; ++pass) ASSERT_EQ(starts[pass], pass * 10'000) << pass;
}

TEST(passTimer, afterARestartTheMarksCountFromTheNextPass) {
  passTimer timer;
  EXPECT_EQ(startsOf(timer, {0, 2'000}), (std::vector<long>{0, 10'000}));
  timer.restart();
  // Paused for a while: the pass after the pause starts at once, the marks from it on.
  EXPECT_EQ(startsOf(timer, {5'003'000, 5'004'000, 5'013'100}),
            (std::vector<long>{5'003'000, 5'013'000, 5'023'000}));
}

}  // namespace
}  // namespace Sablewind
