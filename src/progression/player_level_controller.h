#pragma once
// The player-level table: experience needed for each level, read from a comma-separated file
// (data/levels.csv: a header line, then "level,exp,ropeLen,maxPullSpeed" rows; more columns are
// ignored). Read when the controller's object is created; the table is shared by every user.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "progression/level_data.h"

namespace tw {

class PlayerLevelController : public Behaviour {
public:
    std::string levelData = "levels.csv";  // relative to the data folder

    // Rows by level, in the order first met in the file.
    static inline std::vector<std::pair<int, LevelData>> allLevels;

    void Awake() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // Replaces the table with the rows of `text`. Malformed rows are skipped and each is logged
    // with `source` and its line number.
    static void ReadTable(std::string_view text, std::string_view source = "levels");
    // Reads a file into the table; false (logged) when it cannot be read.
    static bool ReadFile(const std::string& path);

    // The highest level whose requirement exp reaches (walking the rows in file order); 0 when
    // the first row already asks for more.
    static int GetCurrentLevelFromExp(int exp);
    // The row of the level, or of the nearest level below it that the table has; a zeroed row
    // when there is none at or below.
    static LevelData GetLevelData(int level);
    static int GetExpRequiredForLevel(int level);

private:
    // For the harness and content, which call members.
    int CurrentLevelFromExp(int exp) const { return GetCurrentLevelFromExp(exp); }
    int ExpRequiredForLevel(int level) const { return GetExpRequiredForLevel(level); }
};

}  // namespace tw
