// The skinned model: reading glTF files into the engine's axes, posing, blending, the
// figure's cross-fades, and the errors a bad file gives.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A two-joint figure written as a .gltf text file: a root joint at the origin and a "Bone"
// 1 m up. One triangle: its first corner hangs on the root at (1, 0, 0), the other two on the
// bone at (0, 1, 1) and (0, 1, 0), all in the file's right-handed axes. Clips: "still" keeps
// the bone as it is, "turn" turns it 90 degrees about the file's +Y over 1 s, "held" holds it
// turned. The test edits the JSON to break it in one way at a time.
class TinyModel {
  public:
    TinyModel() {
        Floats({1, 0, 0, 0, 1, 1, 0, 1, 0}, "VEC3");              // 0 positions
        Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");              // 1 normals
        Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");     // 2 weights
        Floats({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");     // 3 joints (as floats)
        Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  // 4 inverse binds
                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
               "MAT4");
        Floats({0, 1}, "SCALAR");  // 5 key times
        const float s = std::sqrt(0.5f);
        Floats({0, 0, 0, 1, 0, s, 0, s}, "VEC4");                                   // 6 turning
        Floats({0, 0, 0, 1, 0, 0, 0, 1}, "VEC4");                                   // 7 still
        Floats({0, s, 0, s, 0, s, 0, s}, "VEC4");                                   // 8 held turned
        Floats({0.5f, 0.25f, 1, 1, 0.5f, 0.25f, 1, 1, 0.5f, 0.25f, 1, 1}, "VEC4");  // 9 colours
        doc["asset"] = {{"version", "2.0"}};
        doc["scene"] = 0;
        doc["scenes"] = json::array({{{"nodes", {0, 2}}}});
        doc["nodes"] = json::array({
            {{"name", "Root"}, {"children", {1}}},
            {{"name", "Bone"}, {"translation", {0, 1, 0}}},
            {{"name", "Figure"}, {"mesh", 0}, {"skin", 0}},
        });
        doc["skins"] = json::array({{{"joints", {0, 1}}, {"inverseBindMatrices", 4}}});
        doc["meshes"] = json::array({{{"name", "Figure"},
                                      {"primitives", json::array({{{"attributes",
                                                                    {{"POSITION", 0},
                                                                     {"NORMAL", 1},
                                                                     {"WEIGHTS_0", 2},
                                                                     {"JOINTS_0", 3},
                                                                     {"COLOR_0", 9}}},
                                                                   {"material", 0}}})}}});
        doc["materials"] =
            json::array({{{"name", "Cloth"},
                          {"doubleSided", true},
                          {"emissiveFactor", {0.25, 0, 0}},
                          {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}}}});
        auto clip = [](const char* name, int values) {
            return json{
                {"name", name},
                {"channels",
                 json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}})},
                {"samplers", json::array({{{"input", 5}, {"output", values}}})}};
        };
        doc["animations"] = json::array({clip("turn", 6), clip("still", 7), clip("held", 8)});
    }

    // Appends an accessor of floats with its own buffer and view; returns its index.
    int Floats(const std::vector<float>& values, const char* type) {
        std::vector<unsigned char> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        const int index = static_cast<int>(doc["accessors"].size());
        const size_t components = std::string(type) == "MAT4"     ? 16
                                  : std::string(type) == "VEC4"   ? 4
                                  : std::string(type) == "VEC3"   ? 3
                                  : std::string(type) == "SCALAR" ? 1
                                                                  : 2;
        doc["buffers"].push_back(
            {{"byteLength", bytes.size()},
             {"uri", "data:application/octet-stream;base64," + Base64(bytes)}});
        doc["bufferViews"].push_back({{"buffer", index}, {"byteLength", bytes.size()}});
        json accessor = {{"bufferView", index},
                         {"componentType", 5126},
                         {"count", values.size() / components},
                         {"type", type}};
        if (std::string(type) == "VEC3" && index == 0) {
            accessor["min"] = {0, 0, 0};
            accessor["max"] = {1, 1, 1};
        }
        doc["accessors"].push_back(accessor);
        return index;
    }

    std::string Write(const support::TempDir& dir, const std::string& name = "tiny.gltf") const {
        const std::string path = dir / name;
        std::ofstream(path) << doc.dump();
        return path;
    }

    json doc = {
        {"accessors", json::array()}, {"buffers", json::array()}, {"bufferViews", json::array()}};
};

Vec3 Apply(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1));
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class ModelTest : public support::EngineFixture {
  protected:
    std::shared_ptr<Model> ReadTiny(std::string& error) {
        return Model::Read(tiny.Write(dir), error);
    }
    // The skinned place of vertex `v` in `pose`, with the figure at the origin.
    Vec3 Skinned(const Model& m, const Model::Pose& pose, size_t v) {
        std::vector<Mat4> joints;
        m.JointMatrices(pose, Mat4(1), joints);
        const Model::Vertex& vert = m.vertices()[v];
        Mat4 skin(0);
        for (int k = 0; k < 4; ++k) skin += joints[vert.joints[k]] * vert.weights[k];
        return Apply(skin, vert.position);
    }

    support::TempDir dir;
    TinyModel tiny;
};

TEST_F(ModelTest, ReadsIntoLeftHandedAxesWithTheWindingTurned) {
    std::string error;
    auto m = ReadTiny(error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertices().size(), 3u);
    // The file's +X (the model's left, facing +Z) is the engine's -X.
    ExpectNear(m->vertices()[0].position, {-1, 0, 0}, "first corner");
    ExpectNear(m->vertices()[1].position, {0, 1, 1}, "second corner");
    EXPECT_EQ(m->indices(), (std::vector<uint32_t>{0, 2, 1}));
    ASSERT_EQ(m->primitives().size(), 1u);
    const Model::Primitive& p = m->primitives()[0];
    EXPECT_EQ(p.name, "Cloth");
    EXPECT_TRUE(p.doubleSided);
    // Linear colours from the file become display colours.
    EXPECT_NEAR(p.material.emissive.r, std::pow(0.25f, 1 / 2.2f), 1e-4f);
    EXPECT_NEAR(m->vertices()[0].color.r, std::pow(0.5f, 1 / 2.2f), 1e-4f);
    EXPECT_EQ(m->joints().size(), 2u);
    EXPECT_EQ(m->FindClip("turn"), 0);
    EXPECT_FLOAT_EQ(m->clips()[0].duration, 1.0f);
    EXPECT_EQ(m->FindClip("fly"), -1);
}

TEST_F(ModelTest, RestPoseLeavesEveryVertexWhereItIs) {
    std::string error;
    auto m = ReadTiny(error);
    ASSERT_TRUE(m) << error;
    const Model::Pose rest = m->RestPose();
    for (size_t v = 0; v < 3; ++v)
        ExpectNear(Skinned(*m, rest, v), m->vertices()[v].position, "rest");
}

TEST_F(ModelTest, ClipsTurnTheSkinAsTheFileMeansIt) {
    std::string error;
    auto m = ReadTiny(error);
    ASSERT_TRUE(m) << error;
    const int turn = m->FindClip("turn");
    Model::Pose pose = m->RestPose();
    // In the file the bone turns +90 about +Y, taking (0, 1, 1) to (1, 1, 0); mirrored, the
    // engine sees (0, 1, 1) go to (-1, 1, 0). Halfway is 45 degrees; past the end it holds.
    m->Sample(turn, 1.0f, pose);
    ExpectNear(Skinned(*m, pose, 1), {-1, 1, 0}, "end of the turn");
    ExpectNear(Skinned(*m, pose, 0), {-1, 0, 0}, "the root's corner does not move");
    m->Sample(turn, 0.5f, pose);
    const float s = std::sqrt(0.5f);
    ExpectNear(Skinned(*m, pose, 1), {-s, 1, s}, "halfway");
    m->Sample(turn, 7.0f, pose);
    ExpectNear(Skinned(*m, pose, 1), {-1, 1, 0}, "held after the end");
    // Blending halfway between standing still and turned is the 45-degree pose.
    Model::Pose still = m->RestPose(), turned = m->RestPose(), mixed;
    m->Sample(m->FindClip("still"), 0.0f, still);
    m->Sample(turn, 1.0f, turned);
    Model::Blend(still, turned, 0.5f, mixed);
    ExpectNear(Skinned(*m, mixed, 1), {-s, 1, s}, "blended");
    Model::Blend(still, turned, 0.0f, mixed);
    ExpectNear(Skinned(*m, mixed, 1), {0, 1, 1}, "weight 0");
}

TEST_F(ModelTest, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        {"no skin", [](json& d) { d["nodes"][2].erase("skin"); }, "no mesh with a skin"},
        {"too many joints",
         [](json& d) {
             json joints = json::array();
             for (int i = 0; i < 65; ++i) {
                 d["nodes"].push_back({{"name", "J" + std::to_string(i)}});
                 joints.push_back(3 + i);
             }
             d["skins"][0]["joints"] = joints;
             d["skins"][0].erase("inverseBindMatrices");
         },
         "65 joints; at most 64"},
        {"weight on a joint the skin lacks",
         [](json& d) {
             d["skins"][0]["joints"] = {0};
             d["skins"][0].erase("inverseBindMatrices");
         },
         "weighted to a joint the skin lacks"},
        {"no weights",
         [](json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); },
         "lacks joints and weights"},
        {"lines, not triangles", [](json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; },
         "not triangles"},
        {"a parent that is its own child", [](json& d) { d["nodes"][1]["children"] = {0}; },
         "node hierarchy"},
    };
    for (const Case& c : cases) {
        TinyModel broken;
        c.breakIt(broken.doc);
        std::string error;
        EXPECT_FALSE(Model::Read(broken.Write(dir, "broken.gltf"), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::ofstream(dir / "noise.glb") << "not a model at all";
    std::string error;
    EXPECT_FALSE(Model::Read(dir / "noise.glb", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ModelTest, LoadWarnsOnceForAMissingModelAndCachesTheRest) {
    const std::string original = Model::directory();
    Model::SetDirectory(dir.path());
    tiny.Write(dir, "tiny.gltf");
    EXPECT_TRUE(Model::Load("tiny.gltf"));
    EXPECT_EQ(Model::Load("tiny.gltf"), Model::Load("tiny.gltf"));
    EXPECT_FALSE(Model::Load("nobody"));
    EXPECT_FALSE(Model::Load("nobody"));
    EXPECT_EQ(LogMessages("warning").size(), 1u);
    EXPECT_TRUE(Logged("warning", {"nobody.glb", "file not found"}));
    EXPECT_FALSE(Model::Load("../escape"));
    Model::SetDirectory(original);
}

// The figure as the game draws it.
class SkinnedFigureTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        auto c = std::make_shared<AnimatorController>("Figure");
        c->AddState({"still", 1.0f}).AddState({"held", 1.0f}).AddState({"Walking 0", 1.0f});
        GameObject& o = CreateGameObject("Figure");
        animator = &o.AddComponent<Animator>(c);
        figure = &o.AddComponent<SkinnedMeshRenderer>();
        figure->model = tiny.Write(dir);
        figure->crossFade = 0.2f;
    }
    // Where the bone's second corner is in this frame's pose.
    Vec3 Corner() {
        auto m = figure->LoadedModel();
        std::vector<Mat4> joints;
        figure->Pose(*m, joints);
        return Apply(joints[1], m->vertices()[1].position);
    }
    Animator* animator = nullptr;
    SkinnedMeshRenderer* figure = nullptr;
};

TEST_F(SkinnedFigureTest, AHeadlessRunNeverReadsTheModel) {
    figure->model = "nobody";
    RunFrames(5);
    EXPECT_TRUE(LogMessages("warning").empty());  // nothing asked for it
    EXPECT_FALSE(figure->LoadedModel());
    EXPECT_TRUE(Logged("warning", {"nobody"}));
}

TEST_F(SkinnedFigureTest, AChangeOfStateCrossFadesAndTheNewClipTakesOver) {
    const float s = std::sqrt(0.5f);
    ExpectNear(Corner(), {0, 1, 1}, "first state shows at once");
    animator->Play("held");
    animator->Step(0.1f);  // 0.1 s into the new state of a 0.2 s fade: halfway
    ExpectNear(Corner(), {-s, 1, s}, "halfway through the fade");
    animator->Step(0.15f);
    ExpectNear(Corner(), {-1, 1, 0}, "after the fade");
    animator->Step(0.5f);
    ExpectNear(Corner(), {-1, 1, 0}, "and it stays");
}

TEST_F(SkinnedFigureTest, StatesMapToClipsOfOtherNamesAndUnknownOnesStandAtRest) {
    figure->crossFade = 0;
    animator->Play("Walking 0");
    ExpectNear(Corner(), {0, 1, 1}, "no clip of that name: rest pose");
    figure->MapState("Walking 0", "held");
    animator->Step(0.1f);
    ExpectNear(Corner(), {-1, 1, 0}, "mapped to the held clip");
}

TEST_F(SkinnedFigureTest, EmissiveCanBeTurnedUpByMaterialName) {
    auto m = figure->LoadedModel();
    ASSERT_TRUE(m);
    const Model::Primitive& cloth = m->primitives()[0];
    EXPECT_EQ(figure->EmissiveOf(cloth), cloth.material.emissive);
    figure->SetEmissive("Cloth", {0, 0, 1, 1});
    EXPECT_EQ(figure->EmissiveOf(cloth), (Color{0, 0, 1, 1}));
    figure->SetEmissive("Other", {1, 1, 1, 1});
    EXPECT_EQ(figure->EmissiveOf(cloth), (Color{0, 0, 1, 1}));
}

// Where a shipped figure stands: its lowest and highest points (y) and how far forward (+z) its
// eyes are on average.
struct Stance {
    float low = 1e9f, high = -1e9f, eyesForward = 0;
    int eyes = 0;
};
Stance StanceOf(const Model& m) {
    Stance s;
    float eyesZ = 0;
    for (const auto& p : m.primitives())
        for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
            const Vec3& v = m.vertices()[m.indices()[i]].position;
            s.low = std::min(s.low, v.y);
            s.high = std::max(s.high, v.y);
            if (p.name == "Eyes") eyesZ += v.z, ++s.eyes;
        }
    if (s.eyes > 0) s.eyesForward = eyesZ / static_cast<float>(s.eyes);
    return s;
}

// The ghost girl as shipped: within the budgets, every clip her animator plays, standing on
// the floor facing forward.
TEST(GhostGirlModel, ShipsWithinBudgetWithHerFourClips) {
    std::string error;
    auto m =
        Model::Read(std::string(HH_SOURCE_DIR) + "/content/assets/models/ghost_girl.glb", error);
    ASSERT_TRUE(m) << error;
    EXPECT_LE(m->triangleCount(), 15000u);
    EXPECT_LE(m->joints().size(), static_cast<size_t>(Model::kMaxJoints));
    for (const char* clip : {"idle", "walk", "run", "attack"}) {
        const int c = m->FindClip(clip);
        ASSERT_GE(c, 0) << clip;
        EXPECT_GT(m->clips()[static_cast<size_t>(c)].duration, 0.3f) << clip;
    }
    for (const char* material : {"Skin", "Dress", "Hair", "Eyes"}) {
        bool found = false;
        for (const auto& p : m->primitives()) found = found || p.name == material;
        EXPECT_TRUE(found) << material;
    }
    const Stance stance = StanceOf(*m);
    EXPECT_NEAR(stance.low, 0, 0.03f);  // on the floor
    EXPECT_GT(stance.high, 1.45f);      // a girl a little too tall
    EXPECT_LT(stance.high, 1.7f);
    EXPECT_GT(stance.eyesForward, 0.04f);  // her face is to the front (+Z)
    // The rest pose is the bind pose: nothing moves until a clip does.
    std::vector<Mat4> joints;
    m->JointMatrices(m->RestPose(), Mat4(1), joints);
    for (const Mat4& j : joints)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(j[c][r], c == r ? 1 : 0, 1e-3f);
}

// The people as shipped (tools/models/person.py): within the budgets, with the clips their
// animators play, standing on the floor at their heights, facing forward.
TEST(PeopleModels, ShipWithinBudgetWithTheirClipsAtTheirHeights) {
    const struct {
        const char* name;
        float height;  // m
    } people[] = {{"person_kid", 1.2f},      {"person_mother", 1.7f}, {"person_daniel", 1.8f},
                  {"person_mira", 1.8f},     {"person_amos", 1.8f},   {"person_hale", 1.8f},
                  {"person_caretaker", 1.8f}};
    for (const auto& person : people) {
        SCOPED_TRACE(person.name);
        std::string error;
        auto m = Model::Read(
            std::string(HH_SOURCE_DIR) + "/content/assets/models/" + person.name + ".glb", error);
        ASSERT_TRUE(m) << error;
        EXPECT_LE(m->triangleCount(), 15000u);
        EXPECT_LE(m->joints().size(), static_cast<size_t>(Model::kMaxJoints));
        for (const char* clip : {"Idle", "Walking 0", "Sitting"}) {
            const int c = m->FindClip(clip);
            ASSERT_GE(c, 0) << clip;
            EXPECT_GT(m->clips()[static_cast<size_t>(c)].duration, 0.5f) << clip;
        }
        const Stance stance = StanceOf(*m);
        EXPECT_NEAR(stance.low, 0, 0.03f);  // on the floor
        EXPECT_NEAR(stance.high, person.height, 0.06f);
        ASSERT_GT(stance.eyes, 0);
        EXPECT_GT(stance.eyesForward, 0.04f);  // the face is to the front (+Z)
    }
}

}  // namespace
}  // namespace engine
