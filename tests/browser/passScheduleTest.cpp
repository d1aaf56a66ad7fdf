#include <gtest/gtest.h>

#include <vector>

#include "browser/passSchedule.h"

namespace Sablewind::browser {
namespace {

struct passes {
  double work;   // milliseconds each pass takes
  double asked;  // milliseconds each pass would sleep
  bool paced = true;
  bool onClock = false;  // due on the clock's marks instead
};

// The passes a frame starting at frameStart runs.
int passesOfFrame(passSchedule& schedule, const passes& kind, double frameStart) {
  schedule.startFrame(frameStart);
  int count = 0;
  double now = frameStart;
  while (schedule.passDue(kind.paced)) {
    ++count;
    const bool more = kind.onClock ? schedule.passRanOnClock(now, now + kind.work)
                                   : schedule.passRan(now, now + kind.work, kind.asked);
    now += kind.work;
    if (!more) break;
  }
  return count;
}

// The passes run in each display frame starting at the given times.
std::vector<int> passesPerFrame(const passes& kind, const std::vector<double>& frameStarts) {
  passSchedule schedule(frameStarts.front());
  std::vector<int> counts;
  for (double frameStart : frameStarts) counts.push_back(passesOfFrame(schedule, kind, frameStart));
  return counts;
}

std::vector<double> displayFrames(double first, double last, double interval) {
  std::vector<double> starts;
  for (double start = first; start <= last + 1e-9; start += interval) starts.push_back(start);
  return starts;
}

int total(const std::vector<int>& counts) {
  int sum = 0;
  for (int count : counts) sum += count;
  return sum;
}

TEST(passSchedule, passesThatSleepTenMillisecondsKeepTheirNativeRateWhateverTheDisplayRate) {
  // A pass of 1 ms work and a 10 ms sleep: natively passes start at 0, 11, 22, ... ms, so 91
  // of them by the end of the first second.
  for (double interval : {1000.0 / 60, 1000.0 / 144, 1000.0 / 30})
    EXPECT_EQ(total(passesPerFrame({1, 10}, displayFrames(0, 1000, interval))), 91) << interval;
}

TEST(passSchedule, passesThatDoNotSleepFollowEachOtherUpToTheFramesBudget) {
  // Due one after the other as their work ends, but a frame gives up after 12 ms of passes.
  const auto counts = passesPerFrame({1, 0}, displayFrames(0, 100, 1000.0 / 60));
  EXPECT_EQ(counts.front(), 1);  // the next pass falls due after this frame began
  for (std::size_t frame = 1; frame < counts.size(); ++frame) EXPECT_EQ(counts[frame], 12) << frame;
}

TEST(passSchedule, anUnpacedRunFillsEveryFrameToItsBudget) {
  for (int count : passesPerFrame({0.5, 10, false}, displayFrames(0, 100, 1000.0 / 60)))
    EXPECT_EQ(count, 24);
}

TEST(passSchedule, onTheClockPassesFallDueEveryTenMillisecondsWhateverTheirWork) {
  // One pass at each 10 ms mark up to the last display frame, however long each takes up to
  // the period and whatever the display rate: 100 passes a second.
  for (double work : {0.5, 4.0, 9.5}) {
    for (double interval : {1000.0 / 60, 1000.0 / 144}) {
      const auto frames = displayFrames(0, 1000, interval);
      const int marks = static_cast<int>(frames.back() / 10) + 1;
      EXPECT_GE(marks, 99);
      EXPECT_EQ(total(passesPerFrame({work, 0, true, true}, frames)), marks)
          << work << " ms at " << interval;
    }
  }
}

TEST(passSchedule, afterAStallTheRunCatchesUpOnlyATenthOfASecond) {
  // A hidden tab shows no frames for five seconds: then only the passes of the last 100 ms run.
  const auto counts = passesPerFrame({1, 10}, {0, 5000});
  EXPECT_EQ(counts, (std::vector<int>{1, 10}));
}

// The passes of each wake-up of a loop that sleeps as long as the schedule says, woken late by
// the given milliseconds, until the given time.
std::vector<int> passesPerWakeUp(const passes& kind, double late, double until) {
  passSchedule schedule(0);
  std::vector<int> counts;
  for (double wakeUp = 0; wakeUp <= until; wakeUp += schedule.waitAfterFrameStart() + late)
    counts.push_back(passesOfFrame(schedule, kind, wakeUp));
  return counts;
}

TEST(passSchedule, aLoopThatSleepsUntilTheNextPassIsDueRunsOnePassEachWakeUpAtTheNativeRate) {
  // By the end of the first second: 91 passes of 1 ms work and a 10 ms sleep, 100 on the clock;
  // a wake-up that comes late by a little neither loses a pass nor wakes for nothing.
  const struct {
    passes kind;
    int expected;
  } cases[] = {{{1, 10}, 91}, {{1, 0, true, true}, 100}, {{9.5, 0, true, true}, 100}};
  for (const auto& paced : cases) {
    for (double late : {0.0, 1.0}) {
      const auto counts = passesPerWakeUp(paced.kind, late, 999);
      EXPECT_EQ(total(counts), paced.expected) << paced.kind.work << " ms, " << late << " late";
      EXPECT_EQ(counts, std::vector<int>(counts.size(), 1)) << paced.kind.work << " ms";
    }
  }
}

}  // namespace
}  // namespace Sablewind::browser
