#pragma once
// The generator's modules: each adds the jobs for one family of assets.

#include "catalogue.h"

#include <string>

namespace gen {

struct Context {
    std::string sourceDir;  // the project's root: data/game/*.xml is read from here
};

void addMenuAssets(Catalogue& cat, const Context& ctx);
void addSoundAssets(Catalogue& cat, const Context& ctx);
void addMusicAssets(Catalogue& cat, const Context& ctx);
void addTilesetAssets(Catalogue& cat, const Context& ctx);
void addFurnitureAssets(Catalogue& cat, const Context& ctx);
void addHudAssets(Catalogue& cat, const Context& ctx);
void addEffectAssets(Catalogue& cat, const Context& ctx);
void addWindowAssets(Catalogue& cat, const Context& ctx);
void addIconAssets(Catalogue& cat, const Context& ctx);
void addHeroAssets(Catalogue& cat, const Context& ctx);
// Last: what the databases name, then anything still missing that tests/data/required_paths.txt
// lists (each gets a picture by its kind until a module draws it properly).
void addDatabaseAssets(Catalogue& cat, const Context& ctx);
void addRequiredAssets(Catalogue& cat, const Context& ctx);

}  // namespace gen
