/*
 * Decides whether a folder may receive an export, and keeps a mark file in it by which a later run
 * recognises its own output. The constructor does all the refusing and changes nothing on disk: it
 * compares the place with the input folders, then loads the mark into stamps_ and holds the
 * folder's other entries against it. After that the calls run begin, write for each file, finish.
 * stamps_ lives through all of them, so stamps of the earlier export stay listed next to the new
 * ones until finish thins them out.
 */
#include "toolkit/assetExportFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "data/inputFile.h"
#include "data/outputFile.h"

namespace Sablewind {

namespace {

namespace fs = std::filesystem;

// The mark: this line, then a line a file: its size in bytes, its hash in 16 hexadecimal
// digits and its name, separated by single spaces. A later line for a name adds a stamp.
constexpr std::string_view kMarkHeader =
    "sablewind-tool export wrote this folder and writes into it again while every file listed "
    "here is as written (size, FNV-1a hash, name)";
// Far more than the lines of an export of 255 rooms in each level.
constexpr std::uintmax_t kLargestMark = std::uintmax_t{16} << 20;
// No file export writes is larger.
constexpr std::uintmax_t kLargestExportedFile = std::uintmax_t{64} << 20;

std::string inQuotes(const std::string& name) {
  return "'" + name + "'";
}

// Whether a lies in b or is b.
bool within(const fs::path& a, const fs::path& b) {
  // The relative path from b to a starts with ".." exactly when it has to leave b: /data/out
  // against /data gives "out", /other gives "../other". Equal paths give ".", so they count as
  // within. An empty result means no relative path exists.
  const auto relative = a.lexically_relative(b);
  return !relative.empty() && *relative.begin() != "..";
}

// The path with every link and spelling resolved as far as it exists.
fs::path resolved(const fs::path& path) {
  // The export folder may not exist yet, so only its existing leading part is resolved and the
  // rest is appended. A failure shows as an empty path, and the path as given is used instead.
  std::error_code error;
  auto full = fs::weakly_canonical(fs::absolute(path, error), error);
  return full.empty() ? path : full;
}

std::string hexOf(uint64_t value) {
  // Sixteen digits and the terminator. The zero padding matters: parseMark accepts a hash only at
  // this exact width.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string stampLine(const std::string& name, const assetExportFolder::stamp& stamp) {
  return std::to_string(stamp.size) + " " + hexOf(stamp.hash) + " " + name + "\n";
}

// A name export may have written: one file of the folder itself.
bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The stamps a mark lists, or false when the text is not a mark.
bool parseMark(std::string_view text,
               std::map<std::string, std::vector<assetExportFolder::stamp>>& stamps) {
  std::size_t lineStart = 0;
  bool header = true;
  while (lineStart < text.size()) {
    const std::size_t end = text.find('\n', lineStart);
    // A last line without its newline makes the whole text no mark.
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(lineStart, end - lineStart);
    lineStart = end + 1;
    if (header) {
      if (line != kMarkHeader) return false;
      header = false;
      continue;
    }
    assetExportFolder::stamp stamp;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    auto [afterSize, sizeError] = std::from_chars(first, last, stamp.size);
    if (sizeError != std::errc() || afterSize == last || *afterSize != ' ') return false;
    auto [afterHash, hashError] = std::from_chars(afterSize + 1, last, stamp.hash, 16);
    // afterSize points at the space before the hash, so one space and 16 digits put afterHash 17
    // further on. In "5 00000000000000ff a.png" these are offsets 1 and 18. The test for last
    // comes before the character there is read.
    if (hashError != std::errc() || afterHash - afterSize != 17 || afterHash == last ||
        *afterHash != ' ')
      return false;
    const std::string_view name(afterHash + 1, static_cast<std::size_t>(last - afterHash - 1));
    if (!plainName(name)) return false;
    stamps[std::string(name)].push_back(stamp);
  }
  // An empty text never reaches the header line, so it is no mark either.
  return !header;
}

// A temporary file of the one output writer (data/outputFile.cpp) left by a write that was
// stopped: ".sablewind-" and eight lowercase letters or digits. Never a file of the user's.
bool writerLeftover(const std::string& name) {
  const std::string prefix = ".sablewind-";
  // The length is tested first, 11 characters of prefix and 8 more. It also keeps the mark itself
  // out, whose name shares the prefix but has only six characters after it.
  return name.size() == prefix.size() + 8 && name.starts_with(prefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The names in the folder, in order.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error))
    names.push_back(entry->path().filename().string());
  // An error also ends the loop, so only this test tells a listing that broke off from a complete
  // one.
  if (error) throw exportRefused(folder.string() + ": cannot be read: " + error.message());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

assetExportFolder::stamp assetExportFolder::stampOf(std::span<const uint8_t> bytes) {
  // Unsigned arithmetic wraps at 64 bits, as the hash needs. Empty input gives size 0 and this
  // starting value. Other constants would make the files of existing marks count as changed.
  uint64_t hash = 0xCBF29CE484222325u;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  return {bytes.size(), hash};
}

assetExportFolder::assetExportFolder(const dataFolders& data, fs::path folder, bool replace)
    : folder_(std::move(folder)) {
  checkPlace(data);
  checkContents(replace);
}

void assetExportFolder::checkPlace(const dataFolders& data) const {
  std::vector<std::pair<std::string, fs::path>> inputs{{"the data folder", data.directory}};
  for (const auto& mod : data.mods) inputs.push_back({"the mod folder", mod});
  const fs::path out = resolved(folder_);
  for (const auto& [what, input] : inputs) {
    const fs::path in = resolved(input);
    // Equality goes first because within is also true for equal paths. With the input /game/data,
    // the folder /game/data/out lies in it and /game holds it; both are refused.
    if (out == in) throw exportRefused(folder_.string() + ": is " + what + "; name another folder");
    if (within(out, in))
      throw exportRefused(folder_.string() + ": lies in " + what + " " + input.string() +
                          "; name a folder outside it");
    if (within(in, out))
      throw exportRefused(folder_.string() + ": holds " + what + " " + input.string() +
                          "; name a new or empty folder");
  }
}

void assetExportFolder::checkContents(bool replace) {
  std::error_code error;
  // The status is that of the entry itself, so a link to nothing counts as existing and is refused
  // below as not a directory. A folder that does not exist passes with no stamps.
  if (!fs::exists(fs::symlink_status(folder_, error))) return;
  if (!fs::is_directory(folder_, error))
    throw exportRefused(folder_.string() + ": not a directory");
  std::vector<std::string> names = entriesOf(folder_);
  for (const std::string& name : names)
    if (writerLeftover(name)) leftovers_.push_back(name);
  // Taken out before the emptiness test, so a folder holding only leftovers counts as empty and
  // needs no mark.
  std::erase_if(names, writerLeftover);
  if (names.empty()) return;
  const fs::path mark = folder_ / kMarkName;
  if (!fs::exists(fs::symlink_status(mark, error)))
    throw exportRefused(folder_.string() + ": holds " + inQuotes(names.front()) +
                        ", and export wrote no mark here; name a new or empty folder");
  const fileRead marked = readRegularFile(mark, kLargestMark);
  if (!marked.ok() ||
      !parseMark(std::string_view(reinterpret_cast<const char*>(marked.bytes->data()),
                                  marked.bytes->size()),
                 stamps_))
    throw exportRefused(mark.string() + ": " +
                        (marked.ok() ? "not a mark export writes" : marked.problem) +
                        "; name a new or empty folder");
  // The loop runs over what the folder holds, not over what the mark lists: a listed file that has
  // been deleted is no obstacle.
  for (const std::string& name : names) {
    if (name == kMarkName) continue;
    const auto known = stamps_.find(name);
    if (known == stamps_.end())
      throw exportRefused(folder_.string() + ": holds " + inQuotes(name) +
                          ", which export did not write; move it away or name another folder");
    const fs::path path = folder_ / name;
    // Refused even with replace, which gives up changed file contents only.
    if (fs::is_directory(fs::symlink_status(path, error)))
      throw exportRefused(path.string() + ": a folder now; export writes a file there");
    const fileRead file = fs::is_regular_file(fs::symlink_status(path, error))
                              ? readRegularFile(path, kLargestExportedFile)
                              : fileRead{};
    // Any of the listed stamps will do, not just the latest, because a stopped export can leave
    // the older bytes in place.
    const bool asWritten =
        file.ok() && std::ranges::find(known->second, stampOf(*file.bytes)) != known->second.end();
    if (!asWritten && !replace)
      throw exportRefused(folder_.string() + ": " + inQuotes(name) +
                          " has changed since export wrote it; --replace gives the changes up");
  }
}

void assetExportFolder::begin() const {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) throw std::runtime_error(folder_.string() + ": cannot be made: " + error.message());
  for (const std::string& name : leftovers_) fs::remove(folder_ / name, error);
  // Written before the first file, with the stamps loaded from an earlier mark, so the old files
  // remain recognised while new ones replace them.
  writeMark();
}

void assetExportFolder::writeMark() const {
  std::string text(kMarkHeader);
  text += '\n';
  for (const auto& [name, stamps] : stamps_)
    for (const stamp& each : stamps) text += stampLine(name, each);
  const writeResult written = writeOutputFile(
      folder_ / kMarkName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      outputLinks::replace);
  if (!written.ok()) throw std::runtime_error(written.error);
}

// The mark is the export's own file, written by it just before: it is opened without
// following a link, and each line is added whole.
void assetExportFolder::appendToMark(const std::string& line) const {
  const fs::path mark = folder_ / kMarkName;
  // Without O_CREAT the mark must already exist, which is why begin has to run before the first
  // write.
  const int file = open(mark.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  const bool written =
      file >= 0 && ::write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // Taken before close, which may set errno itself.
  const std::string reason = std::strerror(errno);
  if (file >= 0) close(file);
  if (!written) throw std::runtime_error(mark.string() + ": cannot be written (" + reason + ")");
}

void assetExportFolder::write(const std::string& name, std::span<const uint8_t> bytes) {
  const stamp given = stampOf(bytes);
  // The order is what makes a stop harmless. If panel.png has stamp A and is to get B, the mark
  // lists A and B before the file is touched, so both the old and the new contents match a line.
  // With the file written first, a stop in between would leave bytes the mark does not know.
  appendToMark(stampLine(name, given));
  stamps_[name].push_back(given);
  const writeResult written = writeOutputFile(folder_ / name, bytes, outputLinks::replace);
  if (!written.ok()) throw std::runtime_error(written.error);
}

void assetExportFolder::finish() {
  // Each vector holds at least one stamp, since names enter the map only together with a
  // push_back, so end() - 1 is valid. Stamps A, B become B; a name not written this time keeps its
  // last stamp.
  for (auto& [name, stamps] : stamps_) stamps.erase(stamps.begin(), stamps.end() - 1);
  writeMark();
}

}  // namespace Sablewind
