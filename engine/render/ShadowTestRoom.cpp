/*
 * Builds a minimal shadow scene beneath a template root: floor, wall, one box, two interchangeable
 * lights and a camera. Positions along the light's path come from the class's public constants, so
 * code that checks the shadow can work out where it falls.
 */
#include "engine/render/ShadowTestRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

MeshRenderer& Piece(GameObject& root, const char* name, Vec3 pos, Vec3 scale, Color color,
                    bool isStatic) {
    GameObject& o = CreateGameObject(name, &root.transform());
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.shape = MeshRenderer::Shape::Box;
    r.material.color = color;
    r.SetStatic(isStatic);
    return r;
}

// Light and box centre share x = 0 and the same height, so the shadow is centred on the wall. The
// box's near face is 2.2 from the light and the wall 4.9, so its half width of 0.3 grows to about
// 0.3 * 4.9 / 2.2 = 0.67.
void Build(GameObject& root) {
    using R = ShadowTestRoom;
    const Color grey{0.7f, 0.7f, 0.7f, 1};
    Piece(root, "Floor", {0, -0.05f, 1.5f}, {8, 0.1f, 6}, grey, true);
    // The centre is set back by half the 0.2 thickness, so the lit face lies exactly at kWallZ.
    Piece(root, "Wall", {0, 1.5f, R::kWallZ + 0.1f}, {8, 3, 0.2f}, grey, true);
    Piece(root, "ShadowBox", {0, R::kLightY, R::kBoxZ}, Vec3(0.6f), {0.5f, 0.3f, 0.2f, 1}, false);

    GameObject& spotObject = CreateGameObject("ShadowSpot", &root.transform());
    spotObject.transform().SetLocalPosition({0, R::kLightY, R::kLightZ});
    Light& spot = spotObject.AddComponent<Light>();
    spot.type = Light::Type::Spot;
    spot.color = {1, 1, 1, 1};
    spot.intensity = 1;
    spot.range = 10;
    spot.spotAngle = 70;

    GameObject& bulbObject = CreateGameObject("ShadowBulb", &root.transform());
    bulbObject.transform().SetLocalPosition({0, R::kLightY, R::kLightZ});
    Light& bulb = bulbObject.AddComponent<Light>();
    bulb.type = Light::Type::Point;
    bulb.color = {1, 1, 1, 1};
    bulb.intensity = 1;
    bulb.range = 10;
    // Switching this on and the spot off changes the kind of light without moving the shadow.
    bulbObject.SetActive(false);

    GameObject& cam = CreateGameObject("ShadowCamera", &root.transform());
    cam.transform().SetLocalPosition({2.2f, 1.6f, -1.5f});
    // Comes after the position, since the direction depends on where the camera stands.
    cam.transform().LookAt({-0.3f, 1.2f, R::kWallZ});
    cam.AddComponent<Camera>();
}

}  // namespace

void ShadowTestRoom::Register() {
    Resources::Register(MakeTemplate(kName, Build));
}

}  // namespace engine
