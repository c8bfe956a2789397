/*
 * Loads area templates, small grids of cells, from XML and turns one into the list of map squares
 * it strikes. The handler fills a template row by row and stores it in g_manTemplates at its
 * closing tag. chooseManTemplate then picks one by id or at random, and templateStruckSquares
 * measures each acting cell from the anchor cell, turns that offset by the facing when asked, and
 * adds it to a base square.
 */
#include "creatures/man_template_db.h"

#include "platform/random.h"
#include "platform/xml_database.h"
#include "world/spell_db.h"

#include <algorithm>

std::vector<std::unique_ptr<ManTemplate>> g_manTemplates;

namespace {

// A template wider or taller than a level could never fit on one.
constexpr int kMaxTemplateSide = 100;
constexpr int kMaxTemplateId = 100000;

// An unknown character leaves the cell as it was, which is clear in a new template.
uint8_t cellValueOf(char c, uint8_t unchanged) {
    switch (c) {
        case '.':
            return kTemplateCellClear;
        case '@':
            return kTemplateCellStruck;
        case '#':
            return kTemplateCellAnchor;
        default:
            return unchanged;
    }
}

class ManTemplateHandler : public XmlDatabaseHandler {
public:
    explicit ManTemplateHandler(DatabaseScope scope) { setScope(scope, "templates"); }
    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "template")) {
            openTemplate(a);
        } else if (namesEqual(name, "row")) {
            // A row outside a template, or past its height, is ignored.
            if (template_ && row_ < template_->height) readRow(a.getString("text"));
        }
    }

    void endElement(const char* name) override {
        if (!namesEqual(name, "template")) return;
        // There is no template here when the opening tag was refused, and then nothing is stored.
        if (template_) g_manTemplates.push_back(std::move(template_));
        template_.reset();
        row_ = 0;
    }

private:
    void openTemplate(const XmlAttributes& a) {
        template_.reset();
        row_ = 0;
        // chooseManTemplate takes -1 to mean any template, so one stored under -1 can only come up
        // by random choice.
        int id = readInt(a, "name", -1, kMaxTemplateId, -1);
        int width = readInt(a, "width", 0, kMaxTemplateSide, 0);
        int height = readInt(a, "height", 0, kMaxTemplateSide, 0);
        if (faulted()) return;
        if (width < 1 || height < 1) {
            // Nothing could be struck through it.
            warn("<template> " + a.getString("name") + " is " + std::to_string(width) + " by " +
                 std::to_string(height));
            return;
        }
        template_ = std::make_unique<ManTemplate>(width, height);
        template_->id = id;
        template_->icon = a.getString("icon");
        template_->art = a.getString("art");
        template_->affectsPlayer = readFlag(a, "affectsPlayer", 0);
    }

    void readRow(const std::string& text) {
        ManTemplate& t = *template_;
        // A short row leaves its remaining cells clear and a long one is cut at the width. Cells
        // lie row after row: in a width of 5, column 3 of row 2 is cell 2 * 5 + 3 = 13.
        for (int c = 0; c < t.width && c < static_cast<int>(text.size()); ++c) {
            uint8_t& cell = t.cells[static_cast<size_t>(row_) * t.width + c];
            cell = cellValueOf(text[static_cast<size_t>(c)], cell);
        }
        ++row_;
    }

    std::unique_ptr<ManTemplate> template_;
    int row_ = 0;
};

}  // namespace

ManTemplate::ManTemplate(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h, kTemplateCellClear) {}

// Searches row by row from the top and takes the first anchor. Without one the outputs stay
// untouched, so callers must test the result.
bool ManTemplate::findAnchor(int* column, int* row) const {
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (cell(c, r) == kTemplateCellAnchor) {
                *column = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

bool loadManTemplateDB() {
    ManTemplateHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kManTemplateDbPath, handler);
}

bool parseManTemplateDB(const char* name, const char* data, size_t size, DatabaseScope scope) {
    ManTemplateHandler handler(scope);
    return parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
}

namespace {

// Whether chooseManTemplate finds one, without drawing.
bool hasManTemplate(int templateId) {
    if (templateId == -1) return !g_manTemplates.empty();
    return std::any_of(g_manTemplates.begin(), g_manTemplates.end(),
                       [templateId](const auto& t) { return t->id == templateId; });
}

}  // namespace

void checkSpellTemplates(DatabaseNameCheck& check) {
    for (const auto* list : {&g_spellDefs, &g_weaponSkillDefs}) {
        for (const auto& spell : *list) {
            // A template spell without its template strikes nothing.
            if (spell->targetType != kTargetTemplate || hasManTemplate(spell->templateId)) continue;
            const std::string which =
                spell->templateId == -1 ? std::string("any template") : "the template " + std::to_string(spell->templateId);
            check.note(kSpellDbPath, "the spell \"" + spell->name + "\" strikes " + which + ", which " +
                                         kManTemplateDbPath + " does not have");
        }
    }
}

void freeManTemplateDB() { g_manTemplates.clear(); }

const ManTemplate* chooseManTemplate(int templateId) {
    if (templateId == -1) {
        // With no templates at all there is nothing to pick from.
        if (g_manTemplates.empty()) return nullptr;
        return g_manTemplates[static_cast<size_t>(randomBelow(static_cast<int>(g_manTemplates.size())))].get();
    }
    // Searched from the back, so of templates sharing an id the one loaded last wins. The pointer
    // belongs to g_manTemplates and dies with freeManTemplateDB.
    for (auto it = g_manTemplates.rbegin(); it != g_manTemplates.rend(); ++it) {
        if ((*it)->id == templateId) return it->get();
    }
    return nullptr;
}

std::pair<int, int> templateCellOffset(int dx, int dy, bool anchored, int facing) {
    if (!anchored) return {dx, dy};
    // The offset (1, -2) stays as it is by default, becomes (2, 1) for facing 3, (1, 2) for facing
    // 0 and (-2, 1) for facing 1. Facing 0 flips the rows without swapping left and right, so it
    // gives a mirror image, not a half turn.
    switch (facing) {
        case 3:
            return {-dy, dx};
        case 0:
            return {dx, -dy};
        case 1:
            return {dy, dx};
        default:
            return {dx, dy};
    }
}

std::vector<std::pair<int, int>> templateStruckSquares(const ManTemplate& area, int baseX, int baseY, bool anchored,
                                                       int facing) {
    std::vector<std::pair<int, int>> squares;
    int ac = 0, ar = 0;
    if (!area.findAnchor(&ac, &ar)) return squares;
    for (int c = 0; c < area.width; ++c) {
        for (int r = area.height - 1; r >= 0; --r) {
            uint8_t value = area.cell(c, r);
            // The anchor's own square is struck only when affectsPlayer is set.
            bool acts = value == kTemplateCellStruck || (value == kTemplateCellAnchor && area.affectsPlayer);
            if (!acts) continue;
            // With the anchor at column 1, row 2, the cell at column 1, row 0 has the offset (0,
            // -2); from base (10, 10), anchored and at facing 3, it strikes (12, 10). The map's
            // edges are not considered here.
            std::pair<int, int> offset = templateCellOffset(c - ac, r - ar, anchored, facing);
            squares.emplace_back(baseX + offset.first, baseY + offset.second);
        }
    }
    return squares;
}
