#pragma once
// Area templates, "game//manTemplateDB.xml": small grids of squares that spells of the template
// target type strike, laid on the map at an anchor cell and turned to the hero's facing. Spells
// name a template by its id; -1 picks one at random. Loaded once at start-up, kept for the run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml_database.h"

inline constexpr char kManTemplateDbPath[] = "game//manTemplateDB.xml";

// Cell values: not struck, struck, the anchor (struck only when the template affects the player).
enum ManTemplateCell : uint8_t { kTemplateCellClear = 0, kTemplateCellStruck = 1, kTemplateCellAnchor = 2 };

struct ManTemplate {
    ManTemplate(int width, int height);

    int width;
    int height;
    int id = -1;
    // Non-zero: the anchor cells are struck too.
    int affectsPlayer = 0;
    std::string art;
    std::string icon;
    // Row by row; cells no row sets are clear.
    std::vector<uint8_t> cells;

    uint8_t cell(int column, int row) const { return cells[static_cast<size_t>(row) * width + column]; }
    // The first anchor cell, rows from the top and columns from the left; false when there is none.
    bool findAnchor(int* column, int* row) const;
};

extern std::vector<std::unique_ptr<ManTemplate>> g_manTemplates;

// Loads "game//manTemplateDB.xml" as a whole database. False, with a message naming the file, when
// it is missing or malformed, its root is not <templates>, or it holds a number out of its range.
bool loadManTemplateDB();
// The same over bytes in memory; appends to g_manTemplates. A fragment may have any root.
bool parseManTemplateDB(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// Once every database is loaded: a template spell whose template is not there (it strikes
// nothing) is noted.
void checkSpellTemplates(DatabaseNameCheck& check);
void freeManTemplateDB();

// The template a spell's templateID names: the last one with that id, or for -1 a random one;
// null when there is none.
const ManTemplate* chooseManTemplate(int templateId);

// Where a cell `dx` columns right and `dy` rows below the anchor lands, relative to the base
// square, for the hero's facing (0 down, 1 left, 2 up, 3 right). An area not anchored at its
// caster never turns. Facing down mirrors the pattern top to bottom and facing left mirrors it
// across the diagonal, rather than turning it.
std::pair<int, int> templateCellOffset(int dx, int dy, bool anchored, int facing);

// The squares the template strikes from the base square (the caster's square when anchored,
// else the target), in the order the spell acts on them: columns from the left, rows from the
// bottom up. Empty when the template has no anchor.
std::vector<std::pair<int, int>> templateStruckSquares(const ManTemplate& area, int baseX, int baseY, bool anchored,
                                                       int facing);
