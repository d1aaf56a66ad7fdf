/*
 * Builds the fixed wording of the text pages as nested lists of records, made afresh on each call.
 * Two small helpers turn a row, a text and either a centring width or a given column into a
 * record, so the page table reads from top to bottom. Nothing here wraps or clips a text: each
 * must be short enough for its page.
 */
#include "authoring/demo/demoTexts.h"

#include <string>

namespace Sablewind::demo {

namespace {

constexpr int kPageColumns = 40;
constexpr int kWindowColumns = 30;  // the part of the page the panel leaves visible

// Half the unused columns go to the left, rounded down: "GAME OVER" has 9 characters, so (40 - 9)
// / 2 puts it at column 15. The cast keeps the subtraction signed; a text longer than columns by
// two or more gets a negative column.
textRecord centred(int top, const std::string& text, int columns = kPageColumns) {
  return {text, (columns - static_cast<int>(text.size())) / 2, top};
}

// Takes the row before the column, the reverse of the record's order.
textRecord at(int top, int column, const std::string& text) {
  return {text, column, top};
}

}  // namespace

// A page's place in this list is its index, so reordering or inserting pages changes which text an
// index shows.
std::vector<std::vector<textRecord>> demoTextScreens() {
  return {
      {centred(92, "GAME OVER"), centred(108, "RELEASE FIRE")},
      {centred(92, "PAUSED"), centred(108, "FIRE TO GO ON")},
      {centred(92, "WELL FOUGHT!"), centred(108, "THE GATE IS OPEN")},
      {centred(92, "LEVEL COMPLETE"), centred(108, "ON TO THE NEXT WIND")},
      {centred(92, "THE SABLE WIND FALLS SILENT."), centred(108, "THE VALE IS FREE.")},
      // What the engine does with the keys, and no more: the arrows move nobody.
      {centred(16, "* HOW IT WORKS *"), at(40, 5, "RIGHT CTRL   FIRE"),
       at(52, 5, "ARROW KEYS   NOT USED"), at(76, 5, "EACH RELEASE OF FIRE TAKES"),
       at(88, 5, "YOU TO THE NEXT ROOM."), at(112, 5, "CHOOSE A LEVEL FROM 1 TO 6"),
       at(124, 5, "ON THE COMMAND LINE:"), at(136, 9, "SABLEWIND 4"),
       centred(168, "THE HERO WAITS IN PLACE.")},
      {centred(8, "* SABLEWIND *", kWindowColumns), at(28, 2, "WHEN THE SABLE WIND ROSE,"),
       at(40, 2, "THE SIX GATES OF THE VALE"), at(52, 2, "FELL TO THE GOBLIN HOST."),
       at(72, 2, "TAKE UP YOUR SWORD: WALK"), at(84, 2, "THE WALLS, THE CRYPT, THE"),
       at(96, 2, "WOOD, THE PASS, THE FORGE"), at(108, 2, "AND CLIMB THE SABLE TOWER."),
       centred(128, "- FIRE FOR THE NEXT ROOM -", kWindowColumns)},
      {centred(8, "* THE DEMO QUEST *"), at(28, 4, "EVERY PICTURE, ROOM AND PAGE"),
       at(40, 4, "OF THIS QUEST IS DRAWN BY"), at(52, 4, "CODE: SABLEWIND-TOOL MAKE-DEMO."),
       at(64, 4, "IT IS THE PROJECT'S OWN."), at(88, 4, "THE SIX LEVELS:"),
       at(104, 6, "1  THE OUTER WALLS"), at(116, 6, "2  THE SUNKEN CRYPT"),
       at(128, 6, "3  THE GREENWOOD"), at(140, 6, "4  THE FROZEN PASS"),
       at(152, 6, "5  THE EMBER FORGE"), at(164, 6, "6  THE SABLE TOWER"),
       centred(196, "THANK YOU FOR LOOKING!")},
  };
}

}  // namespace Sablewind::demo
