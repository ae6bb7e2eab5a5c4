/*
 * Reads rigged figures from glTF files and turns animation clips into the matrices that skin them.
 * Load resolves a name and looks in the cache; on a miss Read parses the file and ModelReader
 * checks it and converts it to the engine's handedness. After that a caller starts from RestPose,
 * overlays clips with Sample, mixes poses with Blend and ends with JointMatrices. Poses, channels
 * and joints all refer to nodes by their reordered index, where a parent comes before its
 * children. The model folder and the cache are shared by every call.
 */
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Empty until first use: then the data root's assets/models folder (or one set by a test).
std::string modelDir;

const std::string& ModelDir() {
    if (modelDir.empty()) modelDir = DataRoot::Asset("models");
    return modelDir;
}

// Loaded models by resolved path; a failed load is remembered as null so it warns once.
std::map<std::string, std::shared_ptr<const Model>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Model>> cache;
    return cache;
}

// Compares whole path parts, so "../a" and "b/../a" are caught while a name such as "a..b" passes.
bool Escapes(const fs::path& p) {
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

fs::path Resolve(const std::string& nameOrPath) {
    fs::path p(nameOrPath);
    // With the folder "models", "guard" becomes models/guard.glb and "npc/guard.gltf" becomes
    // models/npc/guard.gltf. A dot in the last part counts as an extension: "guard.v2" is looked
    // up as it stands, without ".glb".
    if (p.is_absolute()) return p;
    if (p.has_extension()) return fs::path(ModelDir()) / p;
    return fs::path(ModelDir()) / (nameOrPath + ".glb");
}

// The file is right-handed; the engine is left-handed. Mirroring X takes one to the other:
// points and directions negate x, rotations negate their y and z, winding turns round.
Vec3 Mirror(const Vec3& v) {
    return {-v.x, v.y, v.z};
}
Quat Mirror(const Quat& q) {
    // A rotation axis does not mirror like a point: reflecting X turns the sense of rotations
    // about Y and Z but keeps those about X. A quarter turn about Y, (w 0.707, y 0.707), becomes
    // (w 0.707, y -0.707). The constructor takes w first.
    return Quat(q.w, q.x, -q.y, -q.z);
}
Mat4 Mirror(const Mat4& m) {
    const Mat4 flip = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    // The flip is its own inverse. The right one takes an engine point back to the file's space,
    // `m` acts there, and the left one returns the result, so the new matrix applied to a mirrored
    // point gives the mirrored result.
    return flip * m * flip;
}

// The file's colours are linear; materials here are written in display colours.
float ToDisplay(float linear) {
    // An approximate display curve: 0.5 becomes about 0.73. Zero and below give 0, as a fractional
    // power of a negative number is not a number. Values above 1 are not clamped.
    return linear <= 0 ? 0 : std::pow(linear, 1 / 2.2f);
}

// Pictures are not part of these models; if a file brings some they are ignored with a
// warning rather than decoded.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string* warn, int, int,
                 const unsigned char*, int, void*) {
    if (warn) *warn += "textures are not used and were skipped; ";
    // Reporting success lets the parser carry on with the rest of the file.
    return true;
}

}  // namespace

// Turns a parsed file into a Model, checking everything the renderer relies on.
class ModelReader {
  public:
    // Keeps references only, so the parsed file and the model must both outlive the reader.
    ModelReader(const tinygltf::Model& file, Model& out) : f_(file), m_(out) {}

    // The order of the steps matters. ReadNodes fills order_, which the skin and the clips need to
    // translate node numbers; ReadSkin fills the joint list that ReadMesh checks vertex weights
    // against; Bounds needs the finished vertices. A failure leaves the model half filled, so the
    // caller has to throw it away.
    bool Read(std::string& error) {
        const int meshNode = FindSkinnedMeshNode();
        if (meshNode < 0) return Fail(error, "no mesh with a skin (a rigged figure is expected)");
        const tinygltf::Node& node = f_.nodes[static_cast<size_t>(meshNode)];
        if (!ReadNodes(error)) return false;
        if (!ReadSkin(f_.skins[static_cast<size_t>(node.skin)], error)) return false;
        if (!ReadMesh(f_.meshes[static_cast<size_t>(node.mesh)], error)) return false;
        if (!ReadClips(error)) return false;
        Bounds();
        return true;
    }

  private:
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }

    // Takes the first node that has both a mesh and a skin; later ones are ignored. The range
    // checks made here are what let Read index the mesh and skin arrays directly.
    int FindSkinnedMeshNode() const {
        for (size_t i = 0; i < f_.nodes.size(); ++i) {
            const tinygltf::Node& n = f_.nodes[i];
            if (n.mesh >= 0 && n.skin >= 0 && static_cast<size_t>(n.mesh) < f_.meshes.size() &&
                static_cast<size_t>(n.skin) < f_.skins.size())
                return static_cast<int>(i);
        }
        return -1;
    }

    // Every node, reordered so that parents come before their children.
    bool ReadNodes(std::string& error) {
        const size_t n = f_.nodes.size();
        std::vector<int> parent(n, -1);
        for (size_t i = 0; i < n; ++i)
            for (int c : f_.nodes[i].children) {
                // A child that already has a parent is refused, which covers a node listed twice
                // as well as one shared by two parents.
                if (c < 0 || static_cast<size_t>(c) >= n || parent[static_cast<size_t>(c)] >= 0)
                    return Fail(error, "node hierarchy is not a tree");
                parent[static_cast<size_t>(c)] = static_cast<int>(i);
            }
        order_.assign(n, -1);
        std::vector<int> sorted;
        std::vector<int> stack;
        for (size_t i = 0; i < n; ++i)
            if (parent[i] < 0) stack.push_back(static_cast<int>(i));
        // A depth-first walk from the roots. A node gets its new index when it leaves the stack,
        // and its children are pushed only then, so a parent's index is always the smaller one.
        // Children go on in reverse to come off in file order. If node 2 has the children 0 and 1,
        // the walk visits 2, 0, 1 and order_ becomes {1, 2, 0}.
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            order_[static_cast<size_t>(i)] = static_cast<int>(sorted.size());
            sorted.push_back(i);
            const auto& children = f_.nodes[static_cast<size_t>(i)].children;
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
        // Nodes on a cycle all have a parent, so none of them starts as a root and the walk never
        // reaches them. Two nodes that are each other's child give 0 sorted nodes out of 2.
        if (sorted.size() != n) return Fail(error, "node hierarchy has a cycle");
        for (int i : sorted) {
            const tinygltf::Node& src = f_.nodes[static_cast<size_t>(i)];
            Model::Node node;
            node.name = src.name;
            node.parent = parent[static_cast<size_t>(i)] < 0
                              ? -1
                              : order_[static_cast<size_t>(parent[static_cast<size_t>(i)])];
            if (src.matrix.size() == 16) {
                Mat4 m;
                // glTF lists matrices column by column, and glm indexes the column first, so
                // element 12 lands in m[3][0], the x of the translation. Skew and perspective are
                // split off below and dropped.
                for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(src.matrix[k]);
                Vec3 skew;
                Vec4 perspective;
                glm::decompose(m, node.scale, node.rotation, node.translation, skew, perspective);
            } else {
                if (src.translation.size() == 3)
                    node.translation =
                        Vec3(src.translation[0], src.translation[1], src.translation[2]);
                // The file stores x, y, z, w, while the constructor takes w first.
                if (src.rotation.size() == 4)
                    node.rotation = glm::normalize(Quat(
                        static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                        static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
                if (src.scale.size() == 3)
                    node.scale = Vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            // Scale needs no mirroring: factors along the axes are the same on either side of the
            // YZ plane.
            node.translation = Mirror(node.translation);
            node.rotation = Mirror(node.rotation);
            m_.nodes_.push_back(std::move(node));
        }
        return true;
    }

    bool ReadSkin(const tinygltf::Skin& skin, std::string& error) {
        if (skin.joints.empty()) return Fail(error, "the skin has no joints");
        if (skin.joints.size() > static_cast<size_t>(Model::kMaxJoints))
            return Fail(error, "the skin has " + std::to_string(skin.joints.size()) +
                                   " joints; at most " + std::to_string(Model::kMaxJoints) +
                                   " are drawn");
        for (int j : skin.joints) {
            if (j < 0 || static_cast<size_t>(j) >= order_.size())
                return Fail(error, "a joint names no node");
            // Keeps the skin's own order, because vertices name joints by their position in this
            // list and not by node.
            m_.joints_.push_back(order_[static_cast<size_t>(j)]);
        }
        // A skin without inverse bind matrices means identity for every joint.
        m_.inverseBind_.assign(skin.joints.size(), Mat4(1));
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> data;
            if (!Floats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, data, error)) return false;
            if (data.size() != skin.joints.size() * 16)
                return Fail(error, "inverse bind matrices do not match the joints");
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                Mat4 m;
                for (int k = 0; k < 16; ++k)
                    m[k / 4][k % 4] = data[j * 16 + static_cast<size_t>(k)];
                // Mirrored like the nodes and vertices, so that in the bind pose it still cancels
                // the joint's global matrix.
                m_.inverseBind_[j] = Mirror(m);
            }
        }
        return true;
    }

    bool ReadMesh(const tinygltf::Mesh& mesh, std::string& error) {
        for (const tinygltf::Primitive& p : mesh.primitives) {
            // -1 is a mode left unset, which glTF defines as triangles.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
                return Fail(error,
                            "mesh \"" + mesh.name + "\" has a primitive that is not triangles");
            auto attr = [&](const char* name) {
                auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            const int pos = attr("POSITION"), nrm = attr("NORMAL"), col = attr("COLOR_0"),
                      jnt = attr("JOINTS_0"), wgt = attr("WEIGHTS_0");
            if (pos < 0 || nrm < 0) return Fail(error, "a primitive lacks positions or normals");
            if (jnt < 0 || wgt < 0) return Fail(error, "a primitive lacks joints and weights");
            std::vector<float> positions, normals, colors, weights, joints;
            // Joint numbers are read with `integers` set, so that even an accessor marked as
            // normalised yields 7 and not 7 / 255.
            if (!Floats(pos, TINYGLTF_TYPE_VEC3, positions, error) ||
                !Floats(nrm, TINYGLTF_TYPE_VEC3, normals, error) ||
                !Floats(wgt, TINYGLTF_TYPE_VEC4, weights, error) ||
                !Floats(jnt, TINYGLTF_TYPE_VEC4, joints, error, /*integers=*/true))
                return false;
            const size_t count = positions.size() / 3;
            int colorComponents = 0;
            if (col >= 0) {
                colorComponents =
                    f_.accessors[static_cast<size_t>(col)].type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
                if (!Floats(col, colorComponents == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4,
                            colors, error))
                    return false;
            }
            // Equal lengths are what allow the vertex loop below to index all the arrays by the
            // same `v` without further checks.
            if (normals.size() != count * 3 || weights.size() != count * 4 ||
                joints.size() != count * 4 ||
                (col >= 0 && colors.size() != count * static_cast<size_t>(colorComponents)))
                return Fail(error, "a primitive's attributes differ in length");

            // Primitives share one vertex array, while the file counts each primitive's indices
            // from 0.
            const uint32_t base = static_cast<uint32_t>(m_.vertices_.size());
            for (size_t v = 0; v < count; ++v) {
                Model::Vertex out;
                out.position =
                    Mirror(Vec3(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]));
                out.normal = Mirror(Vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]));
                if (col >= 0) {
                    const size_t c = v * static_cast<size_t>(colorComponents);
                    // Alpha is a coverage and not a light value, so it stays as it is. Colours
                    // with three components are opaque.
                    out.color =
                        Vec4(ToDisplay(colors[c]), ToDisplay(colors[c + 1]),
                             ToDisplay(colors[c + 2]), colorComponents == 4 ? colors[c + 3] : 1.0f);
                }
                float total = 0;
                for (int k = 0; k < 4; ++k) {
                    const float j = joints[v * 4 + static_cast<size_t>(k)];
                    const float w = weights[v * 4 + static_cast<size_t>(k)];
                    // Only slots with weight are checked. An unused slot may hold any number in
                    // the file, so its joint is set to 0 below, which keeps later matrix lookups
                    // in range.
                    if (w > 0 && (j < 0 || j >= static_cast<float>(m_.joints_.size())))
                        return Fail(error, "a vertex is weighted to a joint the skin lacks");
                    out.joints[k] = static_cast<uint8_t>(w > 0 ? j : 0);
                    out.weights[k] = std::max(0.0f, w);
                    total += out.weights[k];
                }
                if (total <= 0) return Fail(error, "a vertex has no weight on any joint");
                // Makes the weights sum to 1, since any other sum would scale the vertex towards
                // or away from the origin: 0.5 and 0.3 become 0.625 and 0.375. The check above
                // rules out a division by zero.
                out.weights /= total;
                m_.vertices_.push_back(out);
            }

            std::vector<uint32_t> indices;
            if (p.indices >= 0) {
                if (!Indices(p.indices, indices, error)) return false;
            } else {
                // Without an index list the vertices are used in stored order, three to a
                // triangle.
                for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
            }
            if (indices.size() % 3 != 0)
                return Fail(error, "a primitive's triangles are incomplete");
            Model::Primitive prim;
            prim.firstIndex = static_cast<uint32_t>(m_.indices_.size());
            prim.indexCount = static_cast<uint32_t>(indices.size());
            for (size_t t = 0; t < indices.size(); t += 3) {
                for (size_t k :
                     {size_t{0}, size_t{2}, size_t{1}}) {  // mirrored: wind the other way
                    // Checked before `base` is added; afterwards a bad index could land on another
                    // primitive's vertex and go unnoticed.
                    if (indices[t + k] >= count)
                        return Fail(error, "a triangle names a vertex past the end");
                    // The triangle 4, 5, 6 is stored as 4, 6, 5. As `base` is already included, a
                    // primitive can be drawn from its index range alone, with no vertex offset.
                    m_.indices_.push_back(base + indices[t + k]);
                }
            }
            ReadMaterial(p.material, prim);
            m_.primitives_.push_back(std::move(prim));
        }
        if (m_.primitives_.empty()) return Fail(error, "the mesh has no triangles");
        return true;
    }

    void ReadMaterial(int index, Model::Primitive& prim) const {
        // A primitive without a valid material keeps the defaults it was made with. That is not an
        // error.
        if (index < 0 || static_cast<size_t>(index) >= f_.materials.size()) return;
        const tinygltf::Material& mat = f_.materials[static_cast<size_t>(index)];
        prim.name = mat.name;
        prim.doubleSided = mat.doubleSided;
        const auto& base = mat.pbrMetallicRoughness.baseColorFactor;
        if (base.size() == 4)
            prim.material.color = {
                ToDisplay(static_cast<float>(base[0])), ToDisplay(static_cast<float>(base[1])),
                ToDisplay(static_cast<float>(base[2])), static_cast<float>(base[3])};
        // Without the extension the factor counts as it is. The strength multiplies the converted
        // colour, so a factor of 0.5 at strength 4 gives 0.73 * 4, about 2.9; emissive may
        // therefore exceed 1.
        float strength = 1;
        if (auto it = mat.extensions.find("KHR_materials_emissive_strength");
            it != mat.extensions.end() && it->second.Has("emissiveStrength"))
            strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
        if (mat.emissiveFactor.size() == 3)
            prim.material.emissive = {
                ToDisplay(static_cast<float>(mat.emissiveFactor[0])) * strength,
                ToDisplay(static_cast<float>(mat.emissiveFactor[1])) * strength,
                ToDisplay(static_cast<float>(mat.emissiveFactor[2])) * strength, 1};
    }

    bool ReadClips(std::string& error) {
        for (const tinygltf::Animation& a : f_.animations) {
            Model::Clip clip;
            clip.name = a.name;
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                // A channel without a usable target is skipped and the rest of the clip is kept,
                // unlike a missing sampler, which fails the whole file.
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= order_.size())
                    continue;
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size())
                    return Fail(error, "clip \"" + a.name + "\" has a channel without a sampler");
                Model::Channel out;
                out.node = order_[static_cast<size_t>(ch.target_node)];
                int components = 3;
                if (ch.target_path == "translation") {
                    out.path = Model::Channel::Path::Translation;
                } else if (ch.target_path == "rotation") {
                    out.path = Model::Channel::Path::Rotation;
                    components = 4;
                } else if (ch.target_path == "scale") {
                    out.path = Model::Channel::Path::Scale;
                } else {
                    continue;  // morph weights: not used by these figures
                }
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
                if (s.interpolation == "STEP")
                    out.interpolation = Model::Channel::Interpolation::Step;
                else if (s.interpolation == "CUBICSPLINE")
                    out.interpolation = Model::Channel::Interpolation::CubicSpline;
                std::vector<float> values;
                if (!Floats(s.input, TINYGLTF_TYPE_SCALAR, out.times, error) ||
                    !Floats(s.output, components == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                            values, error))
                    return false;
                // Cubic keys hold three values each: incoming tangent, value, outgoing tangent.
                // Ten cubic rotation keys therefore need 10 * 3 * 4 = 120 floats.
                const size_t perKey =
                    out.interpolation == Model::Channel::Interpolation::CubicSpline ? 3 : 1;
                if (out.times.empty() ||
                    values.size() != out.times.size() * perKey * static_cast<size_t>(components))
                    return Fail(error, "clip \"" + a.name + "\" has keys that do not match");
                // SampleChannel finds its keys by binary search, which needs ascending times.
                // Equal neighbours are allowed.
                if (!std::is_sorted(out.times.begin(), out.times.end()))
                    return Fail(error, "clip \"" + a.name + "\" has keys out of order");
                // Cubic tangents pass through the same mirroring as the values between them, which
                // works because it merely flips signs. Everything is stored as a Vec4, rotations
                // as x, y, z, w and the others with w = 0, so one sampler can serve all paths.
                for (size_t v = 0; v < values.size(); v += static_cast<size_t>(components)) {
                    if (components == 4) {
                        const Quat q =
                            Mirror(Quat(values[v + 3], values[v], values[v + 1], values[v + 2]));
                        out.values.emplace_back(q.x, q.y, q.z, q.w);
                    } else {
                        Vec3 t(values[v], values[v + 1], values[v + 2]);
                        if (out.path == Model::Channel::Path::Translation) t = Mirror(t);
                        out.values.emplace_back(t, 0);
                    }
                }
                // The clip lasts as long as its longest channel: last keys at 1.2 and 2.0 seconds
                // give 2.0. Shorter channels hold their last value until then.
                clip.duration = std::max(clip.duration, out.times.back());
                clip.channels.push_back(std::move(out));
            }
            m_.clips_.push_back(std::move(clip));
        }
        return true;
    }

    void Bounds() {
        // The limits start inside out so that the first vertex replaces both. The sphere encloses
        // the box of the unposed vertices: a box from (-1, 0, -1) to (1, 2, 1) gives the centre
        // (0, 1, 0) and a radius of about 1.73. Poses are not considered, so an outstretched limb
        // may reach beyond it.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Model::Vertex& v : m_.vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        m_.boundsCentre_ = (lo + hi) * 0.5f;
        m_.boundsRadius_ = glm::length(hi - lo) * 0.5f;
    }

    // An accessor's elements as floats: normalised integers are scaled to 0..1, plain integers
    // (joint indices) kept as they are. Strided views and sparse accessors are read too.
    bool Floats(int index, int type, std::vector<float>& out, std::string& error,
                bool integers = false) const {
        if (index < 0 || static_cast<size_t>(index) >= f_.accessors.size())
            return Fail(error, "an accessor is missing");
        const tinygltf::Accessor& a = f_.accessors[static_cast<size_t>(index)];
        if (a.type != type) return Fail(error, "an accessor has the wrong shape");
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (components <= 0 || size <= 0) return Fail(error, "an accessor has an unknown type");
        // The zero fill is a result in itself: an accessor without a buffer view consists of
        // zeros, over which the sparse part below may write.
        out.assign(a.count * static_cast<size_t>(components), 0.0f);
        auto convert = [&](const unsigned char* p) -> float {
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float v;
                    // Copied byte by byte, since nothing here guarantees that the data is aligned
                    // for a float.
                    std::memcpy(&v, p, 4);
                    return v;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    return (a.normalized && !integers) ? *p / 255.0f : *p;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t v;
                    std::memcpy(&v, p, 2);
                    return (a.normalized && !integers) ? v / 65535.0f : v;
                }
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // The signed range has one more step below zero than above, so -128 / 127
                    // would fall just under -1 and is clamped.
                    return a.normalized
                               ? std::max(*reinterpret_cast<const int8_t*>(p) / 127.0f, -1.0f)
                               : *reinterpret_cast<const int8_t*>(p);
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t v;
                    std::memcpy(&v, p, 2);
                    return a.normalized ? std::max(v / 32767.0f, -1.0f) : v;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t v;
                    std::memcpy(&v, p, 4);
                    return static_cast<float>(v);
                }
                default:
                    return 0;
            }
        };
        const size_t element = static_cast<size_t>(components * size);
        if (a.bufferView >= 0) {
            const unsigned char* data = nullptr;
            size_t stride = 0;
            if (!View(a.bufferView, a.byteOffset, a.count, element, data, stride, error))
                return false;
            // The stride leads from element to element and the component size steps within one. In
            // a view with stride 32, component 2 of float element 5 is at byte 5 * 32 + 8 = 168.
            for (size_t i = 0; i < a.count; ++i)
                for (int c = 0; c < components; ++c)
                    out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                        convert(data + i * stride + static_cast<size_t>(c * size));
        }
        // Sparse data replaces single elements, so it has to come after the dense values have been
        // read.
        if (a.sparse.isSparse) {
            const auto& s = a.sparse;
            const int isize =
                tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(s.indices.componentType));
            const unsigned char* idx = nullptr;
            const unsigned char* val = nullptr;
            size_t istride = 0, vstride = 0;
            const size_t n = static_cast<size_t>(std::max(0, s.count));
            if (isize <= 0 ||
                !View(s.indices.bufferView, static_cast<size_t>(s.indices.byteOffset), n,
                      static_cast<size_t>(isize), idx, istride, error) ||
                !View(s.values.bufferView, static_cast<size_t>(s.values.byteOffset), n, element,
                      val, vstride, error))
                return false;
            for (size_t i = 0; i < n; ++i) {
                uint32_t at = 0;
                std::memcpy(&at, idx + i * istride, static_cast<size_t>(isize));
                if (at >= a.count) return Fail(error, "a sparse accessor points past its end");
                for (int c = 0; c < components; ++c)
                    out[at * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                        convert(val + i * vstride + static_cast<size_t>(c * size));
            }
        }
        return true;
    }

    // The bytes of `count` elements of `element` bytes from a buffer view, checked against
    // the buffer's end.
    bool View(int index, size_t offset, size_t count, size_t element, const unsigned char*& data,
              size_t& stride, std::string& error) const {
        if (index < 0 || static_cast<size_t>(index) >= f_.bufferViews.size())
            return Fail(error, "a buffer view is missing");
        const tinygltf::BufferView& v = f_.bufferViews[static_cast<size_t>(index)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= f_.buffers.size())
            return Fail(error, "a buffer is missing");
        const auto& buffer = f_.buffers[static_cast<size_t>(v.buffer)].data;
        // A stride of 0 means tightly packed elements. Otherwise the view interleaves several
        // attributes, and the stride is the distance between the starts of two elements.
        stride = v.byteStride ? v.byteStride : element;
        const size_t start = v.byteOffset + offset;
        // The last element needs only its own bytes and not a full stride: 3 elements of 12 bytes
        // at stride 16 take 2 * 16 + 12 = 44 bytes.
        const size_t need = count == 0 ? 0 : (count - 1) * stride + element;
        if (stride < element || start + need > buffer.size() || offset + need > v.byteLength)
            return Fail(error, "an accessor reaches past its buffer");
        // Points into the parsed file's buffer, so it is valid only as long as that file is.
        data = buffer.data() + start;
        return true;
    }

    // Reads the integers directly instead of going through Floats, because a float holds whole
    // numbers exactly only up to 16,777,216 and larger indices would be rounded.
    bool Indices(int index, std::vector<uint32_t>& out, std::string& error) const {
        std::vector<float> wide;
        if (index < 0 || static_cast<size_t>(index) >= f_.accessors.size())
            return Fail(error, "an index accessor is missing");
        const tinygltf::Accessor& a = f_.accessors[static_cast<size_t>(index)];
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return Fail(error, "indices are not unsigned integers");
        if (a.type != TINYGLTF_TYPE_SCALAR) return Fail(error, "indices are not scalars");
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const unsigned char* data = nullptr;
        size_t stride = 0;
        if (!View(a.bufferView, a.byteOffset, a.count, static_cast<size_t>(size), data, stride,
                  error))
            return false;
        out.resize(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            // Starts at zero because a 1- or 2-byte index fills only the low bytes, in the
            // little-endian order that glTF uses.
            uint32_t v = 0;
            std::memcpy(&v, data + i * stride, static_cast<size_t>(size));
            out[i] = v;
        }
        return true;
    }

    const tinygltf::Model& f_;
    Model& m_;
    std::vector<int> order_;  // file node index -> index in m_.nodes_
};

// Bypasses the cache and reads the file anew on each call. On failure it returns null with the
// reason in `error`.
std::shared_ptr<Model> Model::Read(const std::string& path, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(IgnoreImage, nullptr);
    tinygltf::Model file;
    std::string err, warn;
    // Only the exact extension ".gltf" selects the text form; everything else, ".GLTF" included,
    // goes to the binary reader.
    const bool binary = fs::path(path).extension() != ".gltf";
    const bool ok = binary ? loader.LoadBinaryFromFile(&file, &err, &warn, path)
                           : loader.LoadASCIIFromFile(&file, &err, &warn, path);
    if (!ok) {
        // The parser's messages may end in line breaks, which are trimmed so that the reason fits
        // into Load's one-line warning.
        error = err.empty() ? "not a glTF file" : err;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->name_ = fs::path(path).stem().string();
    ModelReader reader(file, *model);
    if (!reader.Read(error)) return nullptr;
    return model;
}

std::shared_ptr<const Model> Model::Load(const std::string& nameOrPath) {
    if (nameOrPath.empty() || Escapes(fs::path(nameOrPath))) {
        Log::WarningOnce("model-name/" + nameOrPath,
                         "model \"" + nameOrPath + "\": not a model name; nothing is drawn");
        return nullptr;
    }
    const fs::path path = Resolve(nameOrPath);
    // The key is the resolved path, so "guard" and "guard.glb" share one entry.
    const std::string key = path.string();
    // A remembered failure returns null here without a new warning. A file added or repaired later
    // is therefore not seen until ClearCache.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::string error;
    std::shared_ptr<const Model> model;
    if (!fs::is_regular_file(path))
        error = "file not found";
    else
        model = Read(key, error);
    if (!model) Log::Warning("model \"" + key + "\": " + error + "; nothing is drawn");
    Cache()[key] = model;
    return model;
}

std::string Model::directory() {
    return ModelDir();
}
void Model::SetDirectory(std::string dir) {
    // An empty `dir` brings back the default folder, as ModelDir looks it up again when it finds
    // none set.
    modelDir = std::move(dir);
    ClearCache();
}
void Model::ClearCache() {
    // Models already handed out stay alive through their shared pointers. The next Load of the
    // same name reads the file again and returns a separate object.
    Cache().clear();
}

// Returns the first match if names repeat. The -1 for an unknown name can go straight to Sample,
// which ignores it.
int Model::FindClip(const std::string& name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result is an index into the reordered nodes, so it also picks the node's entry in a Pose.
int Model::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

Model::Pose Model::RestPose() const {
    Pose pose(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i)
        pose[i] = {nodes_[i].translation, nodes_[i].rotation, nodes_[i].scale};
    return pose;
}

namespace {

Vec4 Hermite(const Vec4& p0, const Vec4& m0, const Vec4& p1, const Vec4& m1, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 +
           (t3 - t2) * m1;
}

Vec4 SampleChannel(const Model::Channel& ch, float seconds) {
    using I = Model::Channel::Interpolation;
    const size_t n = ch.times.size();
    const bool cubic = ch.interpolation == I::CubicSpline;
    // For cubic channels this picks the middle of a key's three values: key 2 is at 2 * 3 + 1 = 7.
    auto value = [&](size_t key) { return ch.values[cubic ? key * 3 + 1 : key]; };
    // Times outside the keys hold the nearest end value and are not extrapolated. ReadClips has
    // made sure that there is at least one key.
    if (n == 1 || seconds <= ch.times.front()) return value(0);
    if (seconds >= ch.times.back()) return value(n - 1);
    // Finds the first key later than `seconds`. The two returns above leave only times between the
    // ends, so `b` is at least 1 and `a` exists. With keys at 0, 0.5 and 1, the time 0.6 gives b =
    // 2, a = 1 and t = 0.1 / 0.5 = 0.2.
    const size_t b = static_cast<size_t>(
        std::upper_bound(ch.times.begin(), ch.times.end(), seconds) - ch.times.begin());
    const size_t a = b - 1;
    const float span = ch.times[b] - ch.times[a];
    const float t = span > 0 ? (seconds - ch.times[a]) / span : 0;
    if (ch.interpolation == I::Step) return value(a);
    // Uses the outgoing tangent of `a` and the incoming one of `b`. The file gives them per
    // second, while Hermite wants them per span.
    if (cubic)
        return Hermite(value(a), ch.values[a * 3 + 2] * span, value(b), ch.values[b * 3] * span, t);
    // Rotations follow the arc between the keys; a plain mix would shorten the quaternion and turn
    // at an uneven rate.
    if (ch.path == Model::Channel::Path::Rotation) {
        const Vec4 va = value(a), vb = value(b);
        const Quat q = glm::slerp(Quat(va.w, va.x, va.y, va.z), Quat(vb.w, vb.x, vb.y, vb.z), t);
        return {q.x, q.y, q.z, q.w};
    }
    return glm::mix(value(a), value(b), t);
}

}  // namespace

// Overwrites just the parts the clip has channels for. The others keep what `pose` held before, so
// a caller switching clips should start from RestPose or the previous clip shows through. Time
// does not wrap: for a looping clip the caller has to bring `seconds` back into its duration.
void Model::Sample(int clip, float seconds, Pose& pose) const {
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return;
    if (pose.size() != nodes_.size()) pose = RestPose();
    for (const Channel& ch : clips_[static_cast<size_t>(clip)].channels) {
        const Vec4 v = SampleChannel(ch, seconds);
        NodePose& p = pose[static_cast<size_t>(ch.node)];
        switch (ch.path) {
            case Channel::Path::Translation:
                p.translation = Vec3(v);
                break;
            case Channel::Path::Rotation:
                // Cubic interpolation works on the four numbers separately and does not keep unit
                // length, which a rotation needs.
                p.rotation = glm::normalize(Quat(v.w, v.x, v.y, v.z));
                break;
            case Channel::Path::Scale:
                p.scale = Vec3(v);
                break;
        }
    }
}

// `out` may be the same pose as `from` or `to`, since each field is read before it is written and
// the size is taken before the resize. Poses of different length are cut to the shorter one.
void Model::Blend(const Pose& from, const Pose& to, float weight, Pose& out) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    const size_t n = std::min(from.size(), to.size());
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out[i].translation = glm::mix(from[i].translation, to[i].translation, w);
        out[i].rotation = glm::slerp(from[i].rotation, to[i].rotation, w);  // shortest way round
        out[i].scale = glm::mix(from[i].scale, to[i].scale, w);
    }
}

void Model::JointMatrices(const Pose& pose, const Mat4& world, std::vector<Mat4>& out) const {
    std::vector<Mat4> global(nodes_.size());
    // One pass is enough because a parent's global matrix is ready before its children need it,
    // thanks to the order made by ReadNodes. Nodes beyond the end of a short pose use their rest
    // transform.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const NodePose& p =
            i < pose.size() ? pose[i]
                            : NodePose{nodes_[i].translation, nodes_[i].rotation, nodes_[i].scale};
        // Read from right to left: a point is scaled, then rotated, then moved.
        const Mat4 local = glm::translate(Mat4(1), p.translation) * glm::mat4_cast(p.rotation) *
                           glm::scale(Mat4(1), p.scale);
        const int parent = nodes_[i].parent;
        global[i] = parent < 0 ? local : global[static_cast<size_t>(parent)] * local;
    }
    out.resize(joints_.size());
    // The inverse bind matrix takes a vertex into its joint's own space, and the joint's current
    // matrix brings it back out. If a joint bound at height 1 is posed at 1.5, a vertex at 1.2
    // becomes 0.2 and then 1.7, before `world` places the figure.
    for (size_t j = 0; j < joints_.size(); ++j)
        out[j] = world * global[static_cast<size_t>(joints_[j])] * inverseBind_[j];
}

}  // namespace engine
