#pragma once
// The player-level table: experience needed for each level, read from a comma-separated file
// (data/levels.csv: a header line, then "level,exp,ropeLen,maxPullSpeed" rows; more columns are
// ignored). Read when the controller's object is created; the table is shared by every user.
// It is required content: a problem in it fails the loading of the scene that holds the controller.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/content.h"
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

    // Replaces the table with the rows of `text`. Malformed rows are skipped; each is logged and
    // returned with `source` and its line number.
    static std::vector<ContentError> ReadTable(std::string_view text, std::string_view source = "levels");
    // Reads a file into the table; false when it cannot be read or has malformed rows (each
    // problem logged, and added to `problems` when given, named by `source`, else by the path).
    static bool ReadFile(const std::string& path, std::vector<ContentError>* problems = nullptr,
                         std::string_view source = {});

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
