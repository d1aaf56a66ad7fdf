#include "toolkit/assetImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "authoring/textScreenWriter.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "data/inputFile.h"
#include "data/interruption.h"
#include "data/outputFile.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetNames.h"
#include "toolkit/dataRewrite.h"
#include "toolkit/layeredFiles.h"
#include "toolkit/pictureCatalogue.h"
#include "toolkit/pictureChanges.h"
#include "toolkit/textPageFile.h"

namespace Sablewind {

namespace {

const std::string kGameImage = "Game";
constexpr std::size_t kTextPages = std::size(gameImage::kTextScreens);
constexpr std::uintmax_t kLargestTextPage = 1 << 16;

std::string sizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool isTextPagePicture(const std::string& name) {
  for (std::size_t index = 0; index < kTextPages; ++index)
    if (name == assetNames::textPagePicture(index)) return true;
  return false;
}

// A room as the game shows it: "level-L-room-R.png" with nothing after the room number.
bool isComposedRoom(const std::string& name) {
  const std::string room = "-room-";
  const auto at = name.find(room);
  return name.starts_with("level-") && at != std::string::npos &&
         name.find_first_not_of("0123456789", at + room.size()) == name.size() - 4 &&
         name.ends_with(".png");
}

bool sameShownPictures(const rgbPicture& a, const rgbPicture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  if (a.rgb == b.rgb && a.alpha == b.alpha) return true;
  const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
  for (std::size_t pixel = 0; pixel < pixels; ++pixel)
    if (!showSame(a, b, pixel)) return false;
  return true;
}

// The picture of a PNG file when its header gives the size of the exported one; else none and
// why, or that it is twice that size (a magnified export, named once for the whole folder). The
// size is looked at before a row is decoded, so a file that declares a huge picture (a few
// hundred kilobytes of zlib can) costs nothing.
std::optional<rgbPicture> readPictureOfSize(const std::filesystem::path& path,
                                            const rgbPicture& exported, std::string& problem,
                                            bool& magnified) {
  const fileRead file = readRegularFile(path, kLargestPngFile);
  if (!file.ok()) {
    problem = file.problem;
    return std::nullopt;
  }
  const auto size = pngHeaderSize(*file.bytes);
  if (!size) {
    problem = "not a readable PNG (no PNG signature and header)";
    return std::nullopt;
  }
  if (size->width == 2 * exported.width && size->height == 2 * exported.height) {
    magnified = true;
    return std::nullopt;
  }
  if (size->width != exported.width || size->height != exported.height) {
    problem = sizeText(size->width, size->height) + " pixels; the picture is " +
              sizeText(exported.width, exported.height) +
              " (import takes the stored sizes that export --native writes)";
    return std::nullopt;
  }
  try {
    return decodePng(*file.bytes);
  } catch (const std::runtime_error& failure) {
    problem = failure.what();
    return std::nullopt;
  }
}

// A file of the folder, edited against what export writes.
struct editedPicture {
  rgbPicture exported;
  rgbPicture edited;
};

// What the folder holds against the data as it is.
struct folderComparison {
  std::map<std::string, editedPicture> pictures;  // the pictures that differ
  std::map<std::string, std::string> texts;       // every text page file of the folder
  std::map<std::string, rgbPicture> exported;     // the sheets' sizes and the verification
  std::set<std::string> names;                    // every file export writes
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
  std::vector<std::string> magnified;  // the pictures twice their stored size
};

// A folder that export wrote without --native holds its pictures magnified: one line says so.
void refuseMagnified(folderComparison& comparison, const std::filesystem::path& folder) {
  if (comparison.magnified.empty()) return;
  const std::size_t count = comparison.magnified.size();
  comparison.problems.insert(
      comparison.problems.begin(),
      folder.string() + ": " + std::to_string(count) +
          (count == 1 ? " picture is" : " pictures are") + " twice the stored size (" +
          comparison.magnified.front() + (count == 1 ? "" : ", ...") +
          "), as export writes them without --native; import takes the stored sizes that " +
          "export --native writes");
}

// The files of the folder against an export of the data, picture by picture.
folderComparison compareFolder(const dataFolders& data, const std::filesystem::path& folder) {
  folderComparison comparison;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& exported) {
    interruption::checkpoint();
    comparison.names.insert(name);
    if (name.find("-group-") != std::string::npos) comparison.exported[name] = exported;
    std::error_code error;
    const auto path = folder / name;
    if (!std::filesystem::is_regular_file(path, error)) return;
    std::string problem;
    bool magnified = false;
    const auto edited = readPictureOfSize(path, exported, problem, magnified);
    if (magnified) {
      comparison.magnified.push_back(name);
      return;
    }
    if (!edited) {
      comparison.problems.push_back(name + ": " + problem);
      return;
    }
    if (sameShownPictures(exported, *edited)) return;
    // Drawn from other files, these may only be out of date: what differs is left out.
    if (isTextPagePicture(name)) {
      comparison.warnings.push_back(name + ": differs, but a text page is drawn from its text; " +
                                    "left out (edit " + name.substr(0, name.size() - 4) +
                                    ".txt instead)");
    } else if (isComposedRoom(name)) {
      comparison.warnings.push_back(name + ": differs, but a room as the game shows it is drawn " +
                                    "from its pictures; left out (edit its background, overlays " +
                                    "or item instead)");
    } else {
      comparison.pictures[name] = {exported, std::move(*edited)};
    }
  };
  sink.text = [&](const std::string& name, const std::string&) {
    comparison.names.insert(name);
    std::error_code error;
    const auto path = folder / name;
    if (!std::filesystem::is_regular_file(path, error)) return;
    // A page holds a few hundred bytes; its file is not read past a bound.
    if (std::filesystem::file_size(path, error) > kLargestTextPage) {
      comparison.problems.push_back(name + ": larger than a text page file can be (" +
                                    std::to_string(kLargestTextPage) + " bytes)");
    } else if (fileRead text = readRegularFile(path, kLargestTextPage); text.ok()) {
      comparison.texts[name] = std::string(text.bytes->begin(), text.bytes->end());
    } else {
      comparison.problems.push_back(name + ": " + text.problem);
    }
  };
  renderAssets(data, {.native = true, .opaque = false}, sink);
  refuseMagnified(comparison, folder);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!comparison.names.contains(name) && (name.ends_with(".png") || name.ends_with(".txt")))
      comparison.warnings.push_back(name + ": not a file export writes; left out");
  }
  return comparison;
}

// The number of frames of each actor sheet, from its width as exported.
pictureCatalogue::sheetFrameCount sheetFramesOf(const std::map<std::string, rgbPicture>& sheets) {
  return [&sheets](const std::string& name) -> std::size_t {
    const auto sheet = sheets.find(name);
    return sheet == sheets.end() ? 0 : static_cast<std::size_t>(sheet->second.width) / 32;
  };
}

// The lines a text page file gives: a line whose text is unchanged keeps the codes it had.
std::vector<textRecord> pageLines(const std::vector<textRecord>& parsed,
                                  const std::vector<textRecord>& original) {
  std::vector<textRecord> lines = parsed;
  std::vector<bool> used(original.size(), false);
  for (textRecord& line : lines) {
    for (std::size_t index = 0; index < original.size(); ++index) {
      if (used[index] || textOfCodes(original[index].text) != line.text) continue;
      line.text = original[index].text;
      used[index] = true;
      break;
    }
  }
  return lines;
}

struct pageChange {
  std::size_t index;
  std::vector<textRecord> lines;
  byteBuffer bytes;
};

// The text pages whose files differ from the data.
std::vector<pageChange> changedPages(const pictureCatalogue& catalogue,
                                     const std::map<std::string, std::string>& texts,
                                     std::vector<std::string>& problems) {
  std::vector<pageChange> changes;
  for (std::size_t index = 0; index < catalogue.textPages.size(); ++index) {
    const std::string name = assetNames::textPageText(index);
    const auto text = texts.find(name);
    if (text == texts.end()) continue;
    const storedTextPage& page = catalogue.textPages[index];
    std::vector<textRecord> lines;
    try {
      lines = pageLines(parseTextPage(text->second), page.lines);
    } catch (const std::invalid_argument& problem) {
      problems.push_back(name + ": " + problem.what());
      continue;
    }
    if (lines == page.lines) continue;
    byteBuffer bytes = writeTextScreen(lines);
    if (!page.length) {
      problems.push_back(name + ": the page has no end mark in the game image, so it has no " +
                         "known room to be written in");
    } else if (bytes.size() > *page.length) {
      problems.push_back(name + ": the page takes " + std::to_string(bytes.size()) +
                         " bytes; the game image holds " + std::to_string(*page.length) +
                         " for it (" + std::to_string(bytes.size() - *page.length) + " too many)");
    } else {
      changes.push_back({index, std::move(lines), std::move(bytes)});
    }
  }
  return changes;
}

// The folder a path lies in ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return full.empty() ? path : full;
}

// Whether a lies in b or is b: by their paths with links resolved, and by the folders
// themselves (device and inode), so that a second way to the same folder (a bind mount) is
// the same folder too.
bool within(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto relative = resolved(a).lexically_relative(resolved(b));
  if (!relative.empty() && *relative.begin() != "..") return true;
  struct stat folder {};
  if (::stat(b.c_str(), &folder) != 0) return false;
  for (std::filesystem::path place = resolved(a);; place = place.parent_path()) {
    struct stat status {};
    if (::stat(place.c_str(), &status) == 0 && status.st_dev == folder.st_dev &&
        status.st_ino == folder.st_ino)
      return true;
    if (place == place.parent_path()) return false;
  }
}

void checkPlaces(const dataFolders& data, const std::filesystem::path& folder,
                 const std::filesystem::path& outDirectory) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw importRefused({folder.string() + ": no such folder"});
  const auto status = std::filesystem::symlink_status(outDirectory, error);
  if (std::filesystem::exists(status) &&
      (!std::filesystem::is_directory(status) || !std::filesystem::is_empty(outDirectory, error)))
    throw importRefused({outDirectory.string() +
                         ": already there; import writes a new folder or into an empty one"});
  std::vector<std::pair<std::string, std::filesystem::path>> inputs{
      {"the data directory", data.directory}, {"the folder of pictures", folder}};
  for (const auto& mod : data.mods) inputs.push_back({"the mod folder", mod});
  for (const auto& [what, input] : inputs) {
    if (within(outDirectory, input) || within(input, outDirectory))
      throw importRefused({outDirectory.string() + ": lies in or around " + what + " " +
                           input.string() + "; import never writes over what it reads"});
  }
}

// The staging folders are named by this and six random characters, whatever the output's own
// name: the name fits beside an output named up to the file system's limit.
const std::string kStagingPrefix = ".sablewind-import-";

// The staging folders of imports that did not end (killed before they could remove them) beside
// the output, named so that the user may remove them; they are never used again. Earlier
// versions named theirs ".NAME.partial-PID" after the output.
std::vector<std::string> staleStagingFolders(const std::filesystem::path& outDirectory) {
  const std::string earlierPrefix = "." + outDirectory.filename().string() + ".partial-";
  std::vector<std::string> warnings;
  std::error_code error;
  std::filesystem::directory_iterator entries(folderOf(outDirectory), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (!name.starts_with(kStagingPrefix) && !name.starts_with(earlierPrefix)) continue;
    warnings.push_back(entries->path().string() +
                       ": left by an import that did not end; it is not used (remove it)");
  }
  return warnings;
}

// A staging folder beside the output, made new under a name no other process can know
// beforehand (an existing name, a link included, is never used), and removed unless it is put
// in place.
class stagingFolder {
 public:
  explicit stagingFolder(const std::filesystem::path& outDirectory) : target_(outDirectory) {
    std::string pattern = (folderOf(outDirectory) / (kStagingPrefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw cannotWrite(errno);
    path_ = pattern;
  }
  ~stagingFolder() {
    std::error_code ignored;
    if (!placed_) std::filesystem::remove_all(path_, ignored);
  }
  stagingFolder(const stagingFolder&) = delete;
  stagingFolder& operator=(const stagingFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Written with the one output writer; the names below the staging folder are the import's
  // own.
  void write(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const {
    std::error_code error;
    std::filesystem::create_directories((path_ / relative).parent_path(), error);
    if (error) throw cannotWrite(error.value());
    const writeResult written = writeOutputFile(path_ / relative, bytes, outputLinks::replace);
    if (!written.ok()) throw std::runtime_error(written.error);
  }
  // Renamed over the output: a new name or an empty folder. The folder was made readable by
  // its owner alone while it was filled; it now gets what a new folder gets.
  void place() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(path_.c_str(), 0777 & ~mask) != 0) throw cannotWrite(errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) throw cannotWrite(errno);
    placed_ = true;
  }

 private:
  std::runtime_error cannotWrite(int error) const {
    return std::runtime_error(target_.string() + ": cannot be written (" + std::strerror(error) +
                              ")");
  }

  std::filesystem::path target_;
  std::filesystem::path path_;
  bool placed_ = false;
};

// What the import means the data to show, to check the data written against.
struct intendedData {
  const pictureCatalogue& catalogue;
  std::map<std::size_t, std::vector<int16_t>> raw;
  std::map<std::size_t, pictureChanges::newPalette> palettes;
  std::vector<std::vector<textRecord>> pages;
};

// Reads the written data back: every file export writes must still be there, every picture it
// shows must hold what was meant, every edited file must come back as given, every page as meant.
std::vector<std::string> verify(const dataFolders& written, const folderComparison& comparison,
                                const intendedData& intended) {
  std::vector<std::string> problems;
  std::set<std::string> names;
  std::map<std::string, rgbPicture> sheets;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    interruption::checkpoint();
    names.insert(name);
    if (name.find("-group-") != std::string::npos) sheets[name] = picture;
    // What the file changes must show as given; the rest of it may change with a stored
    // picture that it shows twice.
    const auto edited = comparison.pictures.find(name);
    if (edited == comparison.pictures.end()) return;
    const auto& [before, given] = edited->second;
    const std::size_t pixels = static_cast<std::size_t>(given.width) * given.height;
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
      if (showSame(before, given, pixel) || showSame(picture, given, pixel)) continue;
      problems.push_back(name + ": the data written does not show it as given");
      return;
    }
  };
  sink.text = [&](const std::string& name, const std::string&) { names.insert(name); };
  renderAssets(written, {.native = true, .opaque = false}, sink);
  if (names != comparison.names)
    problems.push_back("the data written holds other pictures than the data read");
  if (!problems.empty()) return problems;

  headlessGame game(written);
  const pictureCatalogue after(game, sheetFramesOf(sheets));
  for (const auto& [name, views] : intended.catalogue.views) {
    const auto now = after.views.find(name);
    if (now == after.views.end() || now->second.size() != views.size()) {
      problems.push_back(name + ": the data written stores it otherwise");
      continue;
    }
    for (std::size_t index = 0; index < views.size(); ++index) {
      const std::size_t meant = views[index].picture;
      const storedPicture& found = after.pictures[now->second[index].picture];
      const auto raw = intended.raw.find(meant);
      const auto palette = intended.palettes.find(meant);
      const auto& meantRaw =
          raw == intended.raw.end() ? intended.catalogue.pictures[meant].raw : raw->second;
      const auto& meantColours = palette == intended.palettes.end()
                                     ? intended.catalogue.pictures[meant].colours
                                     : palette->second.colours;
      if (found.raw != meantRaw || found.colours != meantColours) {
        problems.push_back(name + ": the data written stores it otherwise");
        break;
      }
    }
  }
  for (std::size_t index = 0; index < intended.pages.size(); ++index)
    if (after.textPages.at(index).lines != intended.pages[index])
      problems.push_back(assetNames::textPageText(index) + ": the data written holds other text");
  return problems;
}

// The files that show a changed picture but were not edited.
std::vector<std::string> alsoShowing(const pictureCatalogue& catalogue,
                                     const intendedData& intended,
                                     const std::vector<std::string>& edited) {
  std::vector<std::string> names;
  for (const auto& [name, views] : catalogue.views) {
    if (std::find(edited.begin(), edited.end(), name) != edited.end()) continue;
    if (std::any_of(views.begin(), views.end(), [&](const pictureView& view) {
          return intended.raw.contains(view.picture) || intended.palettes.contains(view.picture);
        }))
      names.push_back(name);
  }
  return names;
}

// The output folder by its own name: "out/" names the folder "out".
std::filesystem::path outputName(const std::filesystem::path& given) {
  std::filesystem::path name = given.lexically_normal();
  if (name.has_parent_path() && name.filename().empty()) name = name.parent_path();
  if (name.empty()) throw importRefused({"the output folder needs a name"});
  return name;
}

// What the folder changes, against the data: the pictures, their palettes and the text pages.
// Throws importRefused with every problem found.
intendedData takeChanges(const pictureCatalogue& catalogue, const folderComparison& comparison,
                         const importOptions& options, std::vector<pageChange>& pages) {
  std::vector<std::string> problems = comparison.problems;
  pictureChanges changes(catalogue, options.newPalettes);
  for (const auto& [name, picture] : comparison.pictures)
    changes.take(name, picture.exported, picture.edited);
  problems.insert(problems.end(), changes.problems.begin(), changes.problems.end());
  pages = changedPages(catalogue, comparison.texts, problems);
  if (!problems.empty()) throw importRefused(problems);
  intendedData intended{catalogue, changes.changedPictures(), changes.newPalettes(), {}};
  for (const storedTextPage& page : catalogue.textPages) intended.pages.push_back(page.lines);
  for (const pageChange& page : pages) intended.pages[page.index] = page.lines;
  return intended;
}

// The changed data files, packed as they were, by the name the engine asks for.
std::map<std::string, byteBuffer> rewriteData(const intendedData& intended,
                                              const std::vector<pageChange>& pages) {
  const pictureCatalogue& catalogue = intended.catalogue;
  dataRewrite rewrite(catalogue);
  for (const auto& [index, raw] : intended.raw)
    rewrite.write(catalogue.pictures[index].place, planesOf(catalogue.pictures[index], raw));
  for (const auto& [index, palette] : intended.palettes)
    rewrite.write(*catalogue.pictures[index].palettePlace, palette.words);
  for (const pageChange& page : pages)
    rewrite.write(
        {kGameImage, std::nullopt, catalogue.textPages[page.index].offset, page.bytes.size()},
        page.bytes);
  return rewrite.finish();
}

// The data files a complete output copies. Links are refused, not copied: followed, a link in
// a mod folder would put the content of any file it names into OUTDIR; copied as a link, it
// would name another file there (or one outside that a later write through OUTDIR would
// change). A folder that cannot be read is refused too: its files would be missing. Throws
// importRefused naming each.
std::vector<layeredFile> filesToCopy(const dataFolders& data) {
  layeredListing listing = layeredFiles(data);
  std::vector<std::string> problems = listing.unreadable;
  for (const layeredFile& file : listing.files)
    if (file.link)
      problems.push_back(file.source.string() +
                         ": a symbolic link; import copies no links (put the file itself there)");
  if (!problems.empty()) throw importRefused(problems);
  return std::move(listing.files);
}

// Each changed file where the data keeps it, the others copied (or left out for a mod); returns
// the data folders the written data is to be read as. A file larger than any data file can be
// is no file the engine reads: it is left out, and named in a warning.
dataFolders fillOutput(const stagingFolder& staging, const dataFolders& data,
                       const pictureCatalogue& catalogue,
                       const std::map<std::string, byteBuffer>& stored,
                       const std::vector<layeredFile>& copied, bool changedFilesOnly,
                       std::vector<std::string>& warnings) {
  std::map<std::filesystem::path, const byteBuffer*> writtenAt;
  for (const auto& [name, bytes] : stored) writtenAt[*catalogue.files.at(name).path] = &bytes;
  for (const layeredFile& file : copied) {
    if (writtenAt.contains(file.relative)) continue;
    interruption::checkpoint();
    const fileRead read = readRegularFile(file.source, kLargestDataFile);
    if (!read.ok()) {
      warnings.push_back(file.source.string() + ": " + read.problem + "; left out");
      continue;
    }
    staging.write(file.relative, *read.bytes);
  }
  for (const auto& [relative, bytes] : writtenAt) staging.write(relative, *bytes);
  if (!changedFilesOnly) return dataFolders(staging.path());
  dataFolders laid = data;
  laid.mods.push_back(staging.path());
  return laid;
}

}  // namespace

importRefused::importRefused(std::vector<std::string> problems)
    : std::runtime_error(problems.empty() ? "import refused" : problems.front()),
      problems_(std::move(problems)) {}

importReport importAssets(const dataFolders& data, const std::filesystem::path& folder,
                          const std::filesystem::path& outputFolder, const importOptions& options) {
  const std::filesystem::path outDirectory = outputName(outputFolder);
  checkPlaces(data, folder, outDirectory);
  const std::vector<layeredFile> copied =
      options.changedFilesOnly ? std::vector<layeredFile>() : filesToCopy(data);
  const folderComparison comparison = compareFolder(data, folder);
  headlessGame game(data);
  const pictureCatalogue catalogue(game, sheetFramesOf(comparison.exported));
  std::vector<pageChange> pages;
  const intendedData intended = takeChanges(catalogue, comparison, options, pages);

  importReport report;
  report.warnings = staleStagingFolders(outDirectory);
  report.warnings.insert(report.warnings.end(), comparison.warnings.begin(),
                         comparison.warnings.end());
  for (const auto& [name, picture] : comparison.pictures) report.editedFiles.push_back(name);
  for (const pageChange& page : pages)
    report.editedFiles.push_back(assetNames::textPageText(page.index));
  report.alsoChanged = alsoShowing(catalogue, intended, report.editedFiles);
  const std::map<std::string, byteBuffer> stored = rewriteData(intended, pages);
  for (const auto& [name, bytes] : stored)
    report.changedFiles.push_back(catalogue.files.at(name).shownName());

  stagingFolder staging(outDirectory);
  const dataFolders written = fillOutput(staging, data, catalogue, stored, copied,
                                         options.changedFilesOnly, report.warnings);
  if (auto failed = verify(written, comparison, intended); !failed.empty())
    throw importRefused(failed);
  staging.place();
  return report;
}

}  // namespace Sablewind
