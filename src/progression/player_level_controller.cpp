/*
 * Reads the player-level table from comma-separated text into one static list and answers
 * experience and level lookups from it. Awake finds the file and hands it to ReadFile, which loads
 * the text and passes it to ReadTable for parsing; problems travel back up the same way and end at
 * the current Content. The lookups are static and read whatever the last read left, so they give
 * zeroes until a read has succeeded. The order of the rows matters to them as well as their
 * values.
 */
#include "progression/player_level_controller.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <type_traits>

#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/content/content_file.h"
#include "platform/content/content.h"

namespace tw {

namespace {
// Strips spaces and tabs from both ends; text made up of nothing else comes back as an empty view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
}
// Accepts a column only if the whole of it is one number that fits T: "12" passes as an int, while
// "12.5", "12x" and an out-of-range value fail.
template <class T>
bool Number(std::string_view text, T& out) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no leading plus, so "+5" has to lose its sign first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;  // from_chars takes "inf" and "nan"
    // Checking that parsing stopped at the very end is what rejects trailing text; from_chars
    // alone would accept "12x" as 12.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
const LevelData* Row(int level) {
    for (const auto& [l, d] : PlayerLevelController::allLevels)
        if (l == level) return &d;
    return nullptr;
}
}  // namespace

void PlayerLevelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("levelData", levelData);
}

// The names are bound to the private const members, which forward to the static functions.
void PlayerLevelController::Methods(MethodTable& m) {
    m.Add("GetCurrentLevelFromExp", &PlayerLevelController::CurrentLevelFromExp);
    m.Add("GetExpRequiredForLevel", &PlayerLevelController::ExpRequiredForLevel);
}

void PlayerLevelController::Awake() {
    Content* c = Content::Current();
    std::filesystem::path dir = c ? c->dataDir() : std::filesystem::path(TW_DEFAULT_DATA_DIR);
    std::vector<ContentError> problems;
    // An absolute levelData replaces the data folder here, as the path operator / does. The plain
    // levelData is passed along so that messages name the file as content does.
    ReadFile((dir / levelData).string(), &problems, levelData);
    if (c)
        for (ContentError& e : problems) c->Report(std::move(e), false);
}

bool PlayerLevelController::ReadFile(const std::string& path, std::vector<ContentError>* problems,
                                     std::string_view source) {
    std::string name = source.empty() ? path : std::string(source);
    std::string text, why;
    if (!ContentFile::ReadText(path, text, why)) {
        Debug::LogError("player levels: " + name + ": " + why);
        if (problems) problems->push_back({name, "", why});
        // A failed read leaves an empty table rather than the rows of an earlier file.
        allLevels.clear();
        return false;
    }
    std::vector<ContentError> found = ReadTable(text, name);
    bool clean = found.empty();
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return clean;
}

std::vector<ContentError> PlayerLevelController::ReadTable(std::string_view text, std::string_view source) {
    allLevels.clear();
    std::vector<ContentError> problems;
    std::string all(text);
    // With line ends reduced to "\n", the last column carries no "\r", which Number would reject.
    for (size_t p; (p = all.find("\r\n")) != std::string::npos;) all.replace(p, 2, "\n");
    std::string_view rest = all;
    int lineNo = 0;
    // The lineNo test lets empty text through for one pass, where it counts as the header line.
    while (!rest.empty() || lineNo == 0) {
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++lineNo;
        if (lineNo == 1 || line.empty()) {
            if (rest.empty()) break;
            continue;
        }
        std::vector<std::string_view> cols;
        for (size_t start = 0;;) {
            size_t comma = line.find(',', start);
            // A trailing comma yields an empty last column, so "3,100,5.5," has four columns and
            // fails on the fourth.
            cols.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        int level = 0;
        LevelData d;
        // The size test must come first, since it guards the indexing after it.
        if (cols.size() < 4 || !Number(cols[0], level) || !Number(cols[1], d.expRequiredForLevel) ||
            !Number(cols[2], d.ropeLen) || !Number(cols[3], d.maxPullSpeed)) {
            std::string row(line);
            Utf8::Repair(row);  // the message may go into a harness answer
            ContentError e{std::string(source), "line " + std::to_string(lineNo),
                           "expected level,exp,ropeLen,maxPullSpeed (numbers in range); row skipped: " + row};
            Debug::LogError(e.ToString());
            problems.push_back(std::move(e));
            continue;
        }
        bool replaced = false;
        for (auto& [l, old] : allLevels)
            if (l == level) {
                // A repeated level takes the later values but keeps its first position, which
                // GetCurrentLevelFromExp depends on.
                old = d;
                replaced = true;
            }
        if (!replaced) allLevels.emplace_back(level, d);
    }
    return problems;
}

int PlayerLevelController::GetCurrentLevelFromExp(int exp) {
    int reached = 0;
    for (const auto& [level, d] : allLevels) {
        // The walk ends at the first row out of reach, so requirements must rise down the file.
        // With 1:0, 2:100, 3:250, an exp of 120 passes levels 1 and 2, stops at 3 and gives 2.
        if (d.expRequiredForLevel > exp) break;
        reached = level;
    }
    return reached;
}

LevelData PlayerLevelController::GetLevelData(int level) {
    if (allLevels.empty()) return {};
    int lowest = allLevels.front().first;
    for (const auto& [l, d] : allLevels) lowest = std::min(lowest, l);
    // Steps down one level at a time: with levels 1, 2 and 5, asking for 4 tries 4 and 3, then
    // returns the row of 2. The lowest level bounds the search.
    for (int l = level; l >= lowest; --l)
        if (const LevelData* d = Row(l)) return *d;
    return {};
}

int PlayerLevelController::GetExpRequiredForLevel(int level) { return GetLevelData(level).expRequiredForLevel; }

}  // namespace tw
