/*
 * Builds the animation groups of the actors from tables in the game image and passes their health
 * on to the HUD bars. The constructor runs loadAnimations, which reads a pair of addresses for
 * each group, finds or mirrors the frame data and lets addGroup make the sets; after that
 * currentFrame looks up the group, set and frame numbers the actor holds. Bad tables are reported
 * through warnAboutData and do not stop the load. Each tick runs update, where the player and the
 * enemy step their own bars.
 */
#include "world/actor.h"

#include <optional>

#include "data/byteReader.h"
#include "engine/engine.h"
#include "screens/hud.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {

constexpr std::size_t kDescriptorSize = 8;
constexpr std::size_t kSetTableSize = actor::kSetsPerGroup * 4;
constexpr uint32_t kPreloadedFrames = 8;

// Swaps neighbouring bits, then neighbouring pairs, nibbles and bytes: a frame mirrors tens of
// thousands of words, which a bit-by-bit loop made a tenth of building the player.
uint16_t reverseBits(uint16_t word) {
  uint32_t bits = word;
  // 0x0001 shows the steps: it becomes 0x0002, then 0x0008, 0x0080 and at last 0x8000.
  bits = (bits >> 1 & 0x5555u) | (bits & 0x5555u) << 1;
  bits = (bits >> 2 & 0x3333u) | (bits & 0x3333u) << 2;
  bits = (bits >> 4 & 0x0F0Fu) | (bits & 0x0F0Fu) << 4;
  bits = (bits >> 8 & 0x00FFu) | (bits & 0x00FFu) << 8;
  return static_cast<uint16_t>(bits);
}

std::string joined(const std::vector<std::string>& parts) {
  std::string line;
  for (const auto& part : parts) {
    if (!line.empty()) line.append("; ");
    line.append(part);
  }
  return line;
}

uint16_t wordAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void putWord(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t word) {
  bytes[offset] = static_cast<uint8_t>(word >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(word);
}

}  // namespace

actor::actor(Sablewind::engine* owner, const actorKind& kind) : engineObject(owner), kind_(kind) {
  loadAnimations();
}

bool actor::tick() {
  update();
  return true;
}

animationFrame* actor::currentFrame() {
  auto group = groups.find(groupNumber);
  if (group != groups.end()) {
    auto set = group->second.sets.find(setNumber);
    if (set != group->second.sets.end()) return set->second.frame(frameNumber);
  }
  if (!reportedMissingFrame_) {
    reportedMissingFrame_ = true;
    warnAboutData(kGameImageName, groupName(groupNumber) + " set " + std::to_string(setNumber) +
                                      " does not exist; nothing is drawn");
  }
  return nullptr;
}

std::string actor::groupName(uint32_t number) const {
  return std::string(kind_.name) + " group " + std::to_string(number);
}

void actor::loadAnimations() {
  byteReader image = worldImage();
  // Descriptors past the image read as zeros, whose addresses name nothing: every group then
  // reports its missing tables.
  byteReader descriptors = image.sub(kind_.descriptors, kGroups * kDescriptorSize);
  std::optional<std::span<const uint8_t>> lastRealFrameData;
  for (uint32_t number = 0; number < kGroups; ++number) {
    // Both addresses must be read in this order on every pass, since each read moves the reader
    // on; skipping one would shift all later groups.
    const uint32_t setTableAddress = descriptors.u32();
    const uint32_t frameDataAddress = descriptors.u32();
    // What is wrong with the group goes into one warning line.
    std::vector<std::string> problems;
    std::span<const uint8_t> frameData;
    if (frameDataAddress == kind_.mirrorMark) {
      // The mirrored block is built from the last real frame data before the first group that
      // needs it, and later mirrored groups share it. A group that comes too early leaves it
      // empty, so the next one tries again.
      if (mirroredFrames.empty()) {
        if (!lastRealFrameData) {
          problems.push_back("it mirrors frames before any real frame data");
        } else if (!buildMirroredFrames(*lastRealFrameData)) {
          problems.push_back("the frames it mirrors run past the image");
        }
      }
      frameData = mirroredFrames;
    } else {
      frameData = imageFromAddress(frameDataAddress);
      if (frameData.empty()) {
        problems.push_back("its frame data lies outside the image");
      } else {
        lastRealFrameData = frameData;
      }
    }
    addGroup(number, imageFromAddress(setTableAddress), frameData, problems);
    if (!problems.empty()) {
      warnAboutData(kGameImageName, groupName(number) + ": " + joined(problems));
    }
  }
}

void actor::addGroup(uint32_t number, std::span<const uint8_t> setTable,
                     std::span<const uint8_t> frameData, std::vector<std::string>& problems) {
  animationGroup group;
  group.number = static_cast<uint8_t>(number);
  const byteReader table(setTable);
  if (!table.fits(0, kSetTableSize)) problems.push_back("its set table does not fit in the image");
  std::string setsWithoutIndex;
  for (uint32_t set = 0; set < kSetsPerGroup; ++set) {
    std::span<const uint8_t> frameIndex;
    // Tested set by set, so a table cut off by the end of the image still gives the sets whose
    // addresses fit. Every set is entered in any case, with an empty index when it has none, so
    // currentFrame finds it.
    if (table.fits(set * 4, 4)) {
      frameIndex = imageFromAddress(byteReader(setTable).u32At(set * 4));
      if (frameIndex.empty()) setsWithoutIndex.append(" ").append(std::to_string(set));
    }
    group.sets.try_emplace(set, frameIndex, frameData, kind_.frameSize,
                           groupName(number) + " set " + std::to_string(set));
  }
  if (!setsWithoutIndex.empty()) {
    problems.push_back("the frame indexes of sets" + setsWithoutIndex + " lie outside the image");
  }
  groups.insert_or_assign(number, std::move(group));
}

bool actor::buildMirroredFrames(std::span<const uint8_t> source) {
  mirrorSource = source;
  mirroredFrames.assign(kind_.mirroredBlockSize, 0);
  // The frames' whole words, read once; a word past the source reads as 0.
  const std::size_t needed = kind_.mirroredFrameCount * std::size_t{kind_.frameSize};
  const auto available = byteReader(source).availableAt(0, needed);
  // An odd last byte is dropped, 7 bytes giving 6, so that half a word is not mirrored as if it
  // were whole; resize then fills up with zeros.
  std::vector<uint8_t> words(available.begin(), available.begin() + available.size() / 2 * 2);
  words.resize(needed, 0);
  const std::size_t strip = kind_.frameSize / 2;
  for (std::size_t start = 0; start + kind_.frameSize <= needed; start += kind_.frameSize) {
    for (std::size_t word = 0; word < strip; word += 2) {
      // Mirroring swaps the two halves of a frame as well as the bits in each word. With a
      // frameSize of 8, the output word at 0 is the reversed word at 4, and the one at 4 the
      // reversed word at 0.
      putWord(mirroredFrames, start + word, reverseBits(wordAt(words, start + strip + word)));
      putWord(mirroredFrames, start + strip + word, reverseBits(wordAt(words, start + word)));
    }
  }
  return available.size() == needed;
}

actorPlayer::actorPlayer(Sablewind::engine* owner) : actor(owner, kKind) {}

void actorPlayer::preload() {
  for (auto& [number, group] : groups) {
    auto set = group.sets.find(0);
    if (set == group.sets.end()) continue;
    // The returned frames are dropped, so the loop runs only for what frame does inside.
    for (uint32_t frame = 0; frame < kPreloadedFrames; ++frame) set->second.frame(frame);
  }
}

void actorPlayer::update() {
  engine->hud->stepPlayerBar(health);
}

actorEnemy::actorEnemy(Sablewind::engine* owner, uint16_t column, uint16_t row, uint8_t enemyTag)
    : actor(owner, kKind) {
  x = column;
  y = row;
  health = kHealth;
  frameNumber = 0;
  tag = enemyTag;
}

void actorEnemy::update() {
  // The enemy bar is given the damage taken, 0 at full health, while the player bar gets the
  // health itself.
  engine->hud->stepEnemyBar(static_cast<int16_t>(kHealth - health));
}

}  // namespace Sablewind
