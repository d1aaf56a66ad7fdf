/*
 * Runs the frame loop on objects and callbacks that write into one journal, so that a test can
 * compare the exact order of calls. The fixture gives the loop an input, two intros held by unique
 * pointers, and callbacks for presenting and for the game. The last two tests leave the loop aside
 * and check the pacing rules and the base object's tick counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frameLoop.h"
#include "engine/pacing.h"

namespace Sablewind {
namespace {

// Records every call in one journal so that the order of a pass can be checked.
struct journal {
  std::vector<std::string> calls;
};

class recordingObject : public engineObject {
 public:
  recordingObject(journal& log, std::string name, int ticksUntilDone = -1)
      : log_(log), name_(std::move(name)), left_(ticksUntilDone) {}
  bool tick() override {
    log_.calls.push_back(name_);
    // A negative count never finishes. Otherwise the count drops first, so an object made with 2
    // returns true once and false on its second tick, and one made with 1 returns false at once.
    return left_ < 0 || --left_ > 0;
  }

 private:
  journal& log_;
  std::string name_;
  int left_;
};

class frameLoopFixture : public ::testing::Test {
 protected:
  journal log;
  recordingObject keys{log, "input"};
  std::unique_ptr<engineObject> first = std::make_unique<recordingObject>(log, "intro1", 2);
  std::unique_ptr<engineObject> second = std::make_unique<recordingObject>(log, "intro2", 1);
  int gamePasses = 0;
  // Declared last because members are built in order: the loop is given the objects and pointers
  // above.
  frameLoop loop{{keys, first, second, [this] { log.calls.push_back("present"); },
                  [this] {
                    ++gamePasses;
                    log.calls.push_back("game");
                  }}};
};

TEST_F(frameLoopFixture, eachPassPollsPresentsAndStepsExactlyOnePhase) {
  EXPECT_EQ(loop.run(5), 5u);
  const std::vector<std::string> expected = {
      "input", "present", "intro1",  // intro 1 goes on
      "input", "present", "intro1",  // intro 1 finishes: nothing else in this pass
      "input", "present", "intro2",  // intro 2 starts in the next pass and finishes
      "input", "present", "game",   "input", "present", "game"};
  EXPECT_EQ(log.calls, expected);
  // These are the fixture's own pointers, which the loop has emptied once the intros were done.
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(gamePasses, 2);
}

TEST_F(frameLoopFixture, aCloseDuringAnIntroFinishesThatPassAndStops) {
  class closingInput : public engineObject {
   public:
    bool tick() override { return false; }
  } closing;
  frameLoop closingLoop{{closing, first, second, [] {}, [this] { ++gamePasses; }}};
  // Without a pass limit, only the false from the input's tick ends this run, and intro1 is still
  // stepped once before it returns.
  EXPECT_EQ(closingLoop.run(std::nullopt), 1u);
  EXPECT_TRUE(closingLoop.quit);
  EXPECT_EQ(log.calls, std::vector<std::string>{"intro1"});
  EXPECT_EQ(gamePasses, 0);
}

TEST_F(frameLoopFixture, beforePassIsCalledWithPassNumbersFromOne) {
  std::vector<uint32_t> seen;
  loop.run(3, [&](uint32_t pass) { seen.push_back(pass); });
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(frameLoopFixture, thePassWaitsUntilItIsDueBeforeAnythingElse) {
  frameLoop waiting{{keys, first, second, [this] { log.calls.push_back("present"); },
                     [this] { log.calls.push_back("game"); },
                     [this] { log.calls.push_back("await"); }}};
  waiting.run(2, [&](uint32_t) { log.calls.push_back("before"); });
  const std::vector<std::string> expected = {"await", "before", "input", "present", "intro1",
                                             "await", "before", "input", "present", "intro1"};
  EXPECT_EQ(log.calls, expected);
}

TEST(pacing, theClockWaitsOutAPauseAndTheOtherRulesNeverAsk) {
  int asked = 0;
  const auto pausedTwice = [&asked] { return ++asked <= 2; };
  for (pacingRule rule : {pacingRule::none, pacingRule::fixedSleep}) {
    setPacing(rule);
    awaitPassStart(pausedTwice);
    EXPECT_EQ(asked, 0);
  }
  setPacing(pacingRule::clock);
  awaitPassStart(pausedTwice);
  // The callback answers true twice and false the third time, and that last question counts as
  // well.
  EXPECT_EQ(asked, 3) << "asked until shown again";
  // The rule is not tied to an object and outlives the test, so later tests would otherwise run
  // with the clock.
  setPacing(pacingRule::none);
}

TEST(engineObjectTick, countsEachBaseTick) {
  engineObject counted;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(counted.tick());
  EXPECT_EQ(counted.count, 3u);
}

}  // namespace
}  // namespace Sablewind
