#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

// A skinned figure read from a glTF 2.0 file (binary .glb or text .gltf): one mesh whose
// primitives each carry a material, the skeleton that bends it (at most kMaxJoints joints,
// at most four weights a vertex) and its animation clips by name. On load everything is turned
// into the engine's left-handed axes (+X right, +Y up, +Z forward: the file's model faces +Z
// and is mirrored in X) and the file's linear colours into the renderer's display colours.
//
// CPU data only: the renderer uploads a model the first time it draws it, so headless runs,
// which draw nothing, never read the file.
class Model {
  public:
    static constexpr int kMaxJoints = 64;

    struct Vertex {
        Vec3 position;  // model space, metres
        Vec3 normal;
        Vec4 color{1, 1, 1, 1};    // display colour, multiplied into the material's
        uint8_t joints[4] = {};    // indices into joints()
        Vec4 weights{1, 0, 0, 0};  // sum 1
    };
    struct Primitive {
        std::string name;  // the material's name ("Dress", "Eyes")
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Material material;
        bool doubleSided = false;  // drawn from both sides (cloth, hair)
    };
    // A node of the file's hierarchy in its rest placement, relative to its parent.
    struct Node {
        std::string name;
        int parent = -1;
        Vec3 translation{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    struct NodePose {
        Vec3 translation{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    using Pose = std::vector<NodePose>;  // one per node
    struct Channel {
        enum class Path { Translation, Rotation, Scale };
        enum class Interpolation { Linear, Step, CubicSpline };
        int node = 0;
        Path path = Path::Rotation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;  // seconds, rising
        std::vector<Vec4> values;  // xyz (w for rotations); three per key for cubic splines
    };
    struct Clip {
        std::string name;
        float duration = 0;  // seconds: the last key of any channel
        std::vector<Channel> channels;
    };

    // A model by asset name ("ghost_girl", found as models/ghost_girl.glb under the game's
    // asset folder) or by path. Read once and cached. A missing or malformed file gets one
    // warning naming it and what is wrong, and yields null (which draws nothing).
    static std::shared_ptr<const Model> Load(const std::string& nameOrPath);
    // Reads a file without the cache; null with `error` saying why.
    static std::shared_ptr<Model> Read(const std::string& path, std::string& error);
    // Where asset names are looked up: the build's asset folder unless set (tests).
    static std::string directory();
    static void SetDirectory(std::string dir);
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }  // counter-clockwise
    const std::vector<Primitive>& primitives() const { return primitives_; }
    const std::vector<Node>& nodes() const { return nodes_; }  // parents come before children
    // The skin: the node of each joint and the matrix that takes the mesh into its space.
    const std::vector<int>& joints() const { return joints_; }
    const std::vector<Mat4>& inverseBind() const { return inverseBind_; }
    const std::vector<Clip>& clips() const { return clips_; }
    int FindClip(const std::string& name) const;  // index, or -1
    int FindNode(const std::string& name) const;  // index, or -1
    size_t triangleCount() const { return indices_.size() / 3; }
    // Around the rest pose in model space; animation may reach a little past it.
    Vec3 boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }

    Pose RestPose() const;
    // Sets the nodes a clip moves to where they are `seconds` into it (held at the ends);
    // nodes it does not move keep what `pose` held.
    void Sample(int clip, float seconds, Pose& pose) const;
    // `from` turned into `to` by `weight` (0: from, 1: to), node by node.
    static void Blend(const Pose& from, const Pose& to, float weight, Pose& out);
    // Each joint's skinning matrix for `pose` placed by `world`: model vertex to world.
    void JointMatrices(const Pose& pose, const Mat4& world, std::vector<Mat4>& out) const;

  private:
    friend class ModelReader;
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Primitive> primitives_;
    std::vector<Node> nodes_;
    std::vector<int> joints_;
    std::vector<Mat4> inverseBind_;
    std::vector<Clip> clips_;
    Vec3 boundsCentre_{0};
    float boundsRadius_ = 0;
};

}  // namespace engine
