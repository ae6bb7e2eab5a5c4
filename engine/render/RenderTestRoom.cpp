/*
 * Builds a furnished room out of primitive meshes, lights and a camera, all beneath one root
 * object. Register wraps Build in a template under kName; Build then fills the root it is given,
 * using Piece for plain meshes and making lamps, camera and flashlight directly because they need
 * other components. Everything is placed in local coordinates, so the room moves with its root.
 */
#include "engine/render/RenderTestRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Returns the new renderer so the caller can still change it, as the see-through prop does. Pieces
// are static unless the last argument says otherwise.
MeshRenderer& Piece(GameObject& root, const char* name, MeshRenderer::Shape shape, Vec3 pos,
                    Vec3 scale, Color color, bool isStatic = true) {
    GameObject& o = CreateGameObject(name, &root.transform());
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.material.color = color;
    r.SetStatic(isStatic);
    return r;
}

// The floor's centre is at -0.05 and it is 0.1 thick, so its top lies at y = 0; the ceiling's
// underside lies at y = 3 in the same way. Walls are 0.2 thick and centred 6 from the middle,
// which puts their inner faces at 5.9.
void Build(GameObject& root) {
    using S = MeshRenderer::Shape;
    const Color wall{0.55f, 0.5f, 0.45f, 1}, wood{0.35f, 0.22f, 0.12f, 1};
    Piece(root, "Floor", S::Box, {0, -0.05f, 0}, {12, 0.1f, 12}, {0.3f, 0.25f, 0.2f, 1});
    Piece(root, "Ceiling", S::Box, {0, 3.05f, 0}, {12, 0.1f, 12}, {0.4f, 0.4f, 0.4f, 1});
    Piece(root, "WallNorth", S::Box, {0, 1.5f, 6}, {12, 3, 0.2f}, wall);
    Piece(root, "WallSouth", S::Box, {0, 1.5f, -6}, {12, 3, 0.2f}, wall);
    Piece(root, "WallEast", S::Box, {6, 1.5f, 0}, {0.2f, 3, 12}, wall);
    Piece(root, "WallWest", S::Box, {-6, 1.5f, 0}, {0.2f, 3, 12}, wall);
    // Furniture: a table with legs, shelves, a column, a lamp globe, a figure.
    Piece(root, "Table", S::Box, {0, 0.75f, 2}, {2, 0.08f, 1}, wood);
    // The low bit of i picks the side in x and the high bit the side in z: 0 gives (-0.9, 1.6), 1
    // gives (0.9, 1.6), 2 gives (-0.9, 2.4) and 3 gives (0.9, 2.4), around the table's centre at z
    // = 2.
    for (int i = 0; i < 4; ++i)
        Piece(root, "TableLeg", S::Cylinder,
              {i % 2 ? 0.9f : -0.9f, 0.37f, 2 + (i / 2 ? 0.4f : -0.4f)}, {0.08f, 0.37f, 0.08f},
              wood);
    // Shelves sit at heights 0.4, 0.9, 1.4, 1.9 and 2.4. At x = -5.6 and 0.6 deep, their backs
    // just meet the west wall's inner face at -5.9.
    for (int i = 0; i < 5; ++i)
        Piece(root, "Shelf", S::Box, {-5.6f, 0.4f + 0.5f * static_cast<float>(i), 0},
              {0.6f, 0.05f, 3}, wood);
    Piece(root, "Column", S::Cylinder, {3, 1.5f, 3}, {0.5f, 1.5f, 0.5f}, wall);
    Piece(root, "Figure", S::Capsule, {-2, 0.9f, 4}, {0.45f, 0.45f, 0.45f}, {0.8f, 0.8f, 0.85f, 1});
    // Hangs 0.05 in front of the north wall's inner face at 5.9; in the same plane the two
    // surfaces would flicker through each other.
    Piece(root, "Painting", S::Quad, {0, 1.7f, 5.85f}, {1.2f, 0.8f, 1}, {0.5f, 0.1f, 0.1f, 1});
    // Loose props, drawn one by one.
    for (int i = 0; i < 12; ++i) {
        // The shapes repeat as sphere, box, capsule, in a row from x = -4.5 to 4.3. The final
        // false keeps these props out of the static geometry.
        MeshRenderer& r = Piece(root, "Prop",
                                i % 3 == 0   ? S::Sphere
                                : i % 3 == 1 ? S::Box
                                             : S::Capsule,
                                {-4.5f + static_cast<float>(i) * 0.8f, 0.2f, -3}, Vec3(0.3f),
                                {0.6f, 0.55f, 0.5f, 1}, false);
        // Index 11 leaves remainder 2, so the see-through prop is a capsule at the end of the row.
        if (i == 11) r.material.color.a = 0.5f;  // one see-through
    }
    // Lamps: a warm pool of light in each corner and two over the table.
    const Vec3 lamps[] = {{-4.5f, 2.6f, -4.5f}, {4.5f, 2.6f, -4.5f}, {-4.5f, 2.6f, 4.5f},
                          {4.5f, 2.6f, 4.5f},   {-1, 2.5f, 2},       {1, 2.5f, 2}};
    for (const Vec3& p : lamps) {
        // Light and globe share one object, so moving or disabling it affects both. The emissive
        // colour only makes the globe glow; the light keeps its default colour.
        GameObject& o = CreateGameObject("Lamp", &root.transform());
        o.transform().SetLocalPosition(p);
        Light& l = o.AddComponent<Light>();
        l.type = Light::Type::Point;
        l.range = 6;
        l.intensity = 1.1f;
        MeshRenderer& bulb = o.AddComponent<MeshRenderer>();
        bulb.shape = S::Sphere;
        bulb.material.emissive = {1, 0.85f, 0.6f, 1};
        o.transform().SetLocalScale(Vec3(0.15f));
    }
    GameObject& cam = CreateGameObject("RoomCamera", &root.transform());
    cam.transform().SetLocalPosition({0, 1.7f, -5});
    cam.transform().SetLocalEulerAngles({10, 0, 0});
    cam.AddComponent<Camera>();
    // A child of the camera, so its position is an offset from the eye and the beam turns with the
    // view.
    GameObject& torch = CreateGameObject("RoomFlashlight", &cam.transform());
    torch.transform().SetLocalPosition({0.22f, -0.28f, 0.15f});  // held in the right hand
    Light& spot = torch.AddComponent<Light>();
    spot.type = Light::Type::Spot;
    spot.color = {1, 0.97f, 0.9f, 1};
    spot.intensity = 2;
    spot.range = 14;
    spot.spotAngle = 40;
}

}  // namespace

// Has to run before the room is looked up by kName.
void RenderTestRoom::Register() {
    Resources::Register(MakeTemplate(kName, Build));
}

}  // namespace engine
