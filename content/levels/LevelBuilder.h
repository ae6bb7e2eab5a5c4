#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "content/levels/LevelPlan.h"
#include "engine/core/Template.h"

namespace content {

// Turns a plan into a level template: the house's geometry and lights, the player, the
// mission objects, triggers, doors and blockers, the cut-scene set pieces, the ghost girl and
// her route, and the level's own HUD, with every reference its LevelManager needs.
engine::TemplateRef BuildLevelTemplate(const LevelPlan& plan, const std::string& name);

// The level templates of the gameplay screen, slot i for level i (one for each of the
// GameConstants::TotalLevelsInGame houses). A plan that fails to
// load or validate is reported (file, line, reason) and its slot left empty, so that level
// refuses to start while the others stay playable.
std::vector<engine::TemplateRef> LevelTemplates();

// The folder the ten houses are read from: content/data/levels, unless a designer's working
// copy is named (--levels-dir). Set it before the first LevelTemplates().
const std::string& LevelsDir();
void SetLevelsDir(const std::string& dir);

// The number of houses in a level folder: NN of the highest levelNN.txt in it (level01.txt is
// house 1, played as --level 0), 0 when it holds none or cannot be read. The game takes its
// number of houses from this at launch, so a new house is a new file.
int CountHouses(const std::string& dir);

// Checks every house of a level folder (level01.txt up to the last house, each required) and any
// other plan in it, and writes each problem as "file:line: reason" to `out`, then a line per
// file that passed (after the warnings of BotWarnings for it), and a last line with the number
// of houses when all passed. Returns the number of problems (0: every level can be played through);
// a folder that is missing or cannot be read is one problem.
int ValidateLevelFiles(const std::string& dir, std::FILE* out);

// The plan of a slot: levelNN.txt in LevelsDir() (NN = slot + 1), whether or not it exists.
std::string LevelFileFor(int slot);

}  // namespace content
