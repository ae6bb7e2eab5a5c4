#pragma once

#include <string>

namespace game {

class AdsManager;

// Reads the ad manager's authored configuration from a JSON file (content/data/ads.json).
// A missing or malformed file logs one error naming the file and line, and leaves the manager
// with advertising off for the run (`ConfigurationLoaded` false); the game goes on. An unknown
// network name in a priority list leaves that slot showing nothing and is named in a warning.
class AdsConfigFile {
  public:
    static std::string DefaultPath();  // data/ads.json of the game's data root
    static bool Load(const std::string& path, AdsManager& manager);
    // The same from text already read; `path` only names it in messages.
    static bool Parse(const std::string& text, const std::string& path, AdsManager& manager);
};

}  // namespace game
