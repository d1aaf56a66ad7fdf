/*
 * Checks which files remain when two mod folders are layered over a data folder. The test writes
 * small files into three temporary folders, lists them together, and reduces the listing to a map
 * from relative path to the folder that supplied each file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/temporaryDirectory.h"
#include "toolkit/layeredFiles.h"

namespace Sablewind {
namespace {

using testing::temporaryDirectory;

// Which folder each file of the layered data comes from, by its relative path.
std::map<std::string, std::string> origins(const std::vector<layeredFile>& files,
                                           const std::map<std::string, std::string>& folderNames) {
  std::map<std::string, std::string> found;
  // A file below none of the named folders gets no entry, so it shows up as a missing path in the
  // comparison.
  for (const layeredFile& file : files)
    for (const auto& [folder, name] : folderNames)
      if (file.source.string().starts_with(folder)) found[file.relative.generic_string()] = name;
  return found;
}

TEST(layeredFiles, aHigherFolderHidesWhatTheLookupWouldFindInItsPlace) {
  temporaryDirectory data;
  temporaryDirectory lower;
  temporaryDirectory upper;
  const std::vector<uint8_t> x{'x'};
  data.write("Game", x);
  data.write("Disk1/$00000002", x);
  data.write("Disk2/$00000003", x);
  data.write("readme.txt", x);
  data.write("Disk1/notes/$00000004", x);  // not a disk folder of its own
  lower.write("GAME", x);
  lower.write("$00000002", x);
  upper.write("disk3/$00000003", x);
  upper.write("Disk1/NOTES/$00000004", x);

  const auto files = layeredFiles(dataFolders(data.path(), {lower.path(), upper.path()}));
  // Five of the nine files remain, spelled as in the folder that wins. GAME replaces Game despite
  // its case, and disk3/$00000003 replaces Disk2/$00000003 although the disk differs.
  const std::map<std::string, std::string> expected = {
      {"GAME", "lower"},
      {"$00000002", "lower"},
      {"disk3/$00000003", "upper"},
      {"Disk1/NOTES/$00000004", "upper"},
      {"readme.txt", "data"},
  };
  // The closing slash keeps a folder from matching another whose name merely begins the same way.
  EXPECT_EQ(origins(files.files, {{data.path().string() + "/", "data"},
                                  {lower.path().string() + "/", "lower"},
                                  {upper.path().string() + "/", "upper"}}),
            expected);
}

}  // namespace
}  // namespace Sablewind
