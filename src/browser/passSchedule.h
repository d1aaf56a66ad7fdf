#pragma once

namespace Sablewind::browser {

// When the passes of a run fall due in the browser, where a pass cannot sleep. A pass falls
// due once the one before it has had its work time and the time it asked for (its sleeps), as
// natively one pass follows the other; each wake-up of the loop (a frame here) runs the passes
// that are due by its start. Times are milliseconds on the page's clock.
class passSchedule {
 public:
  // A frame gives up the rest of its passes after this long, so that the page stays
  // responsive however slow the passes are.
  static constexpr double kFrameBudget = 12;
  // After a stall (a hidden tab, a long pass) the run goes on from where it was, rather than
  // racing through more than this of the time it missed.
  static constexpr double kLongestLag = 100;

  explicit passSchedule(double now) : due_(now) {}

  void startFrame(double now) {
    frameStart_ = now;
    if (due_ < now - kLongestLag) due_ = now - kLongestLag;
  }
  // An unpaced run has every pass due; it is held back only by the frame's budget.
  bool passDue(bool paced) const { return !paced || due_ <= frameStart_; }
  // A pass ran from start to end and asked for that much time. False when the frame's budget
  // is spent.
  bool passRan(double start, double end, double asked) {
    due_ += end - start + asked;
    return end - frameStart_ < kFrameBudget;
  }
  // How long after the frame's start the next pass falls due; nothing when it is due already.
  double waitAfterFrameStart() const { return due_ > frameStart_ ? due_ - frameStart_ : 0; }
  // Under the clock's pacing a pass falls due one period after the one before, whatever its
  // work took.
  static constexpr double kClockPeriod = 10;
  bool passRanOnClock(double start, double end) {
    return passRan(start, end, kClockPeriod - (end - start));
  }

 private:
  double due_;
  double frameStart_ = 0;
};

}  // namespace Sablewind::browser
