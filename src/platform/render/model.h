#pragma once
// Procedural low-poly models (animals, props) built from content/models/NAME.json.
//
// A model is a small hierarchy of named parts. Each part is a shape (box, ellipsoid, cylinder,
// cone, or an extruded 2D outline) with a colour, placed by its node's position, rotation and
// scale (children follow) and an offset of the shape inside its node (children do not).
//
//   {"extends": "lion",                  start from another model, then change it
//    "age": "cub",                       cub | teen | adult (scales the parts' groups, below)
//    "scale": 1,
//    "palette": {"fur": "#E9A84C"},      colour names the parts may use (merged over the base's)
//    "ages": {"cub": {"scale": 0.6, "groups": {"head": 1.4, "leg": [1, 0.75, 1], "mane": 0}}},
//    "parts": [{"name": "Body", "shape": "ellipsoid", "size": [2, 1.2, 1.1], "color": "fur",
//               "position": [0, 1.2, 0], "rotation": [0, 0, 10], "segments": 10},
//              {"name": "Head", "parent": "Body", "group": "head", ...},
//              {"name": "Ear", "parent": "Head", "mirror": true, ...}],   also makes "Ear.L"
//    "override": {"Head": {"size": [1, 1, 1]}},   fields of inherited parts, by name
//    "remove": ["Mane"]}                           inherited parts (and their children) to drop
//
// A part may "follow" a sibling listed before it: where an age reshapes that sibling (a cub's
// shorter neck), the part moves with the point of it that it rests on, keeping its own shape
// ("Head": {"parent": "Body", "follow": "Neck"}). "loose": true marks a part that stands apart
// from the body on purpose (a pebble beside a rock, a puff of smoke).
//
// Shapes: "box" and "ellipsoid" take "size" [x, y, z]; ellipsoids take "segments" (around),
// "rings" (pole to pole) and "roundness" (1 round, towards 0 boxy). "cylinder" and "cone" stand
// along y with "size" [diameter x, height, diameter z], "top" (cylinder's top radius as a
// fraction of the bottom), "segments" and "rings" (bands up the height). "extrude" takes "outline" [[x, y], ...] scaled by
// size x and y and pushed size z deep. Stripes: "stripes": {"color": "...", "axis": "x",
// "count": 5, "width": 0.35, "from": -1, "to": 1} colours the triangles whose centres fall in
// bands along an axis of the part (in units of its size, -1..1). "unlit": true keeps a flat
// colour (eyes). "bias" draws a part as if it were that much nearer, for thin parts that lie on
// another (eyes, patches, inner ears): the painter's sort sees them in front. The whole model stands on y = 0 unless "ground" is false.
//
// Models face +x, up is +y; the side nearer a 2D camera is -z.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/rect.h"
#include "platform/content/content.h"
#include "platform/render/matrix4x4.h"

namespace tw {

enum class ModelAge { Default, Cub, Teen, Adult };
TW_ENUM(ModelAge, Default, Cub, Teen, Adult)

struct ModelPart {
    std::string name;
    int parent = -1;  // index into the model's parts, parents come first
    Vector3 position, scale{1, 1, 1};
    Quaternion rotation;
    std::vector<Vector3> vertices;  // in the part's node space (offset applied)
    std::vector<int> triangles;     // three per triangle, front faces counter-clockwise seen from outside
    std::vector<Color> triangleColors;
    bool unlit = false;
    float depthBias = 0.0f;  // model units; drawn as if this much nearer (decals: eyes, patches)
    bool loose = false;      // stands apart from the body on purpose (a pebble beside a rock, smoke)
};

struct ModelAsset {
    std::string name;
    std::string file;  // relative to the data folder
    ModelAge age = ModelAge::Adult;
    std::vector<ModelPart> parts;
    Bounds bounds;  // of the whole model at rest
    bool grounded = true;  // lifted to stand on y = 0 ("ground": false keeps it where it was built)
    int FindPart(std::string_view name) const;
    size_t triangleCount() const;
};

namespace Models {
// Loads (once) and returns a model; null when it cannot be built. Every problem is reported in
// errors (file and JSON path) and logged.
std::shared_ptr<const ModelAsset> Get(std::string_view name, ModelAge age = ModelAge::Default,
                                      std::vector<ContentError>* errors = nullptr);
// Builds a model from JSON in memory (tests and tools); `file` names it in errors. Models it
// extends are read from content.
std::shared_ptr<const ModelAsset> Build(const nlohmann::json& model, const std::string& file,
                                        ModelAge age, std::vector<ContentError>& errors);
// Every model in content/models and its folders, sorted, by the name Get takes
// ("lion", "hazards/crystal").
std::vector<std::string> Names();
void ClearCache();
}  // namespace Models

}  // namespace tw
