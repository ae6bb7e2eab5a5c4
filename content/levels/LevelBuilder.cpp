#include "content/levels/LevelBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/levels/CutSceneFade.h"
#include "content/levels/Framing.h"
#include "content/levels/HouseAtmosphere.h"
#include "content/levels/HouseGeometry.h"
#include "content/levels/HouseTextures.h"
#include "content/levels/LevelHud.h"
#include "content/levels/LevelNavigation.h"
#include "content/levels/LevelValidator.h"
#include "content/levels/OpeningDirector.h"
#include "content/objects/GhostGirlFigure.h"
#include "content/objects/Primitive.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DataRoot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/AI.h"
#include "game/characters/ScriptedCharacters.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/level/CutScenes.h"
#include "game/level/Doors.h"
#include "game/level/FlickeringLights.h"
#include "game/level/GameComplete.h"
#include "game/level/PickUp.h"
#include "game/level/TriggerWallCube.h"
#include "game/shell/GameConstants.h"
#include "game/shell/StartManager.h"
#include "kit/npc/NpcAttack.h"
#include "kit/npc/NpcDamage.h"
#include "kit/npc/NpcRegistry.h"
#include "kit/npc/WaypointGroup.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

GameObject& Child(GameObject& parent, const std::string& name, const Vec3& position = Vec3(0)) {
    GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(position);
    return o;
}

engine::Collider& Trigger(GameObject& o, const Vec3& size, const Vec3& centre = Vec3(0)) {
    engine::ColliderDef def = engine::colliders::Box(size, centre);
    def.isTrigger = true;
    return o.AddComponent<engine::Collider>(def);
}

engine::Collider& Solid(GameObject& o, const Vec3& size, const Vec3& centre = Vec3(0)) {
    return o.AddComponent<engine::Collider>(engine::colliders::Box(size, centre));
}

// The side of a cell that faces a wall, as a unit step (for spots and pictures on walls).
GridPos WallSide(const LevelPlan& plan, GridPos p) {
    for (GridPos d : {GridPos{0, -1}, GridPos{-1, 0}, GridPos{1, 0}, GridPos{0, 1}}) {
        const char s = plan.At({p.col + d.col, p.row + d.row});
        if (s == '#' || s == 'W') return d;
    }
    return {0, -1};
}

// A door leaf hinged at one side of a doorway cell, closed across it.
GameObject& DoorLeaf(GameObject& parent, const std::string& name, const LevelPlan& plan, GridPos p,
                     engine::Color color) {
    const bool acrossRow = plan.At({p.col - 1, p.row}) == '#' || plan.At({p.col - 1, p.row}) == 'W';
    GameObject& hinge =
        Child(parent, name, CellCentre(p) + (acrossRow ? Vec3(-0.5f, 0, 0) : Vec3(0, 0, -0.5f)));
    if (!acrossRow) hinge.transform().SetLocalEulerAngles({0, -90, 0});
    Primitive(hinge, "Leaf", engine::MeshRenderer::Shape::Box, {0.5f, 1.05f, 0},
              {0.96f, 2.08f, 0.06f}, color);
    return hinge;
}

Vec3 Facing(GridPos wallSide) {
    return {static_cast<float>(wallSide.col), 0, static_cast<float>(wallSide.row)};
}

// The six pictures and their spots are six names over one implementation each.
void AddPicturePickUp(GameObject& o, int k) {
    game::PickUp* pick = nullptr;
    switch (k) {
        case 1:
            pick = &o.AddComponent<game::PickUpPic1>();
            break;
        case 2:
            pick = &o.AddComponent<game::PickUpPic2>();
            break;
        case 3:
            pick = &o.AddComponent<game::PickUpPic3>();
            break;
        case 4:
            pick = &o.AddComponent<game::PickUpPic4>();
            break;
        case 5:
            pick = &o.AddComponent<game::PickUpPic5>();
            break;
        default:
            pick = &o.AddComponent<game::PickUpPic6>();
            break;
    }
    pick->pickupSound = engine::AudioClip::Load("pickup");
}

template <class T>
void WallTrigger(GameObject& o) {
    auto& spot = o.AddComponent<T>();
    spot.Cube = &o;  // the spot removes itself once it has counted
    spot.hangSound = engine::AudioClip::Load("picture_thud");
}

void AddWallTrigger(GameObject& o, int k) {
    switch (k) {
        case 1:
            WallTrigger<game::TriggerWallCube1>(o);
            break;
        case 2:
            WallTrigger<game::TriggerWallCube2>(o);
            break;
        case 3:
            WallTrigger<game::TriggerWallCube3>(o);
            break;
        case 4:
            WallTrigger<game::TriggerWallCube4>(o);
            break;
        case 5:
            WallTrigger<game::TriggerWallCube5>(o);
            break;
        default:
            WallTrigger<game::TriggerWallCube6>(o);
            break;
    }
}

game::FlickeringLights::WaveForm WaveByName(const std::string& name) {
    using W = game::FlickeringLights::WaveForm;
    if (name == "tri") return W::tri;
    if (name == "sqr") return W::sqr;
    if (name == "saw") return W::saw;
    if (name == "inv") return W::inv;
    if (name == "noise") return W::noise;
    return W::sin;
}

// --- the pieces of a level -------------------------------------------------------------------

void BuildPictures(const LevelPlan& plan, GameObject& root, game::LevelManager& level,
                   GameObject& missionOne) {
    const engine::Color frames[6] = {{0.55f, 0.4f, 0.2f, 1},  {0.35f, 0.25f, 0.15f, 1},
                                     {0.6f, 0.55f, 0.5f, 1},  {0.2f, 0.15f, 0.1f, 1},
                                     {0.45f, 0.3f, 0.25f, 1}, {0.3f, 0.3f, 0.32f, 1}};
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        // The picture to pick up, leaning where the plan puts it.
        if (auto p = plan.FindOne(static_cast<char>('0' + k))) {
            GameObject& pick = Child(missionOne, "PickUpPic" + n, CellCentre(*p, 0.9f));
            Primitive(pick, "Frame", engine::MeshRenderer::Shape::Box, Vec3(0),
                      {0.42f, 0.32f, 0.04f}, frames[k - 1], {0.05f, 0.04f, 0.03f, 1});
            Trigger(pick, {0.6f, 0.6f, 0.6f});
            AddPicturePickUp(pick, k);
        }
        // Its spot on the wall: a trigger that hangs it, and the picture that then shows there.
        if (auto s = plan.FindOne(static_cast<char>('a' + k - 1))) {
            const GridPos side = WallSide(plan, *s);
            const Vec3 wallFace = CellCentre(*s, 1.5f) + Facing(side) * 0.44f;
            // Where a picture hung for years: paler wallpaper and its nail.
            const std::array<float, 3>& wall = plan.settings.palette.wall;
            auto& patch = Primitive(root, "Unfaded" + n, engine::MeshRenderer::Shape::Box,
                                    wallFace + Facing(side) * 0.055f, {0.0f, 0, 0}, {});
            patch.transform().SetRotation(engine::math::LookRotation(-Facing(side)));
            patch.transform().SetLocalScale({0.5f, 0.4f, 0.01f});
            patch.material.color = {std::min(1.0f, wall[0] * 1.3f + 0.05f),
                                    std::min(1.0f, wall[1] * 1.3f + 0.05f),
                                    std::min(1.0f, wall[2] * 1.3f + 0.05f), 1};
            patch.material.texture = WallpaperTexture(plan.settings.wallpaper);
            patch.SetStatic(true);
            auto& nail = Primitive(patch.gameObject(), "Nail", engine::MeshRenderer::Shape::Box,
                                   {0, 0.6f, 1.0f}, {0.04f, 0.05f, 2}, {0.1f, 0.09f, 0.08f, 1});
            nail.SetStatic(true);
            GameObject& spot =
                Child(root, "PictureTriggers" + std::to_string(k - 1), CellCentre(*s));
            Trigger(spot, {1, 2, 1}, {0, 1, 0});
            AddWallTrigger(spot, k);
            spot.SetActive(false);
            level.PictureTriggers.push_back(&spot);
            GameObject& hung = Child(root, "WallPictures" + std::to_string(k - 1), wallFace);
            hung.transform().SetRotation(engine::math::LookRotation(-Facing(side)));
            Primitive(hung, "Frame", engine::MeshRenderer::Shape::Box, Vec3(0), {0.5f, 0.4f, 0.04f},
                      frames[k - 1]);
            hung.SetActive(false);
            level.WallPictures.push_back(&hung);
        }
    }
}

void BuildDoorsAndBlockers(const LevelPlan& plan, GameObject& root, game::LevelManager& level) {
    int ls = 0, cut = 0, blockers = 0;
    for (GridPos p : plan.Find('D')) {
        GameObject& door =
            DoorLeaf(root, "LSDoors" + std::to_string(ls++), plan, p, {0.32f, 0.22f, 0.15f, 1});
        door.transform().SetLocalRotation(door.transform().localRotation() *
                                          engine::math::FromEuler({0, 100, 0}));
        door.SetActive(false);
        level.LSDoors.push_back(&door);
    }
    for (GridPos p : plan.Find('F')) {
        // Closed for the opening cut-scene, where the mother opens it; an open one for play.
        GameObject& closed = DoorLeaf(root, "CutSceneDoors" + std::to_string(cut++), plan, p,
                                      {0.25f, 0.12f, 0.1f, 1});
        Solid(closed, {0.96f, 2.08f, 0.1f}, {0.5f, 1.05f, 0});
        level.CutSceneDoors.push_back(&closed);
        GameObject& open =
            DoorLeaf(root, "LSDoors" + std::to_string(ls++), plan, p, {0.25f, 0.12f, 0.1f, 1});
        open.transform().SetLocalRotation(open.transform().localRotation() *
                                          engine::math::FromEuler({0, 100, 0}));
        open.SetActive(false);
        level.LSDoors.push_back(&open);
    }
    for (GridPos p : plan.Find('B')) {
        // A locked bedroom door: its leaf is the blocker the room key removes.
        GameObject& blocker = DoorLeaf(root, "MissionDoorCollider" + std::to_string(blockers++),
                                       plan, p, {0.4f, 0.28f, 0.2f, 1});
        Solid(blocker, {0.96f, 2.08f, 0.1f}, {0.5f, 1.05f, 0});
        // The whole doorway is shut to whoever walks the mesh (the ghost girl) while it stands.
        auto& shut = blocker.AddComponent<engine::NavMeshObstacle>();
        shut.center = {0.5f, 0.5f, 0};
        shut.size = {1, 2, 1};
        blocker.SetActive(false);
        level.MissionDoorCollider.push_back(&blocker);
    }
    if (auto first = plan.Find('B'); !first.empty()) {
        GameObject& hint = Child(root, "KeyPopUp", CellCentre(first[0]));
        Trigger(hint, {2.2f, 2, 2.2f}, {0, 1, 0});
        hint.AddComponent<game::KeyPopUp>();
        hint.SetActive(false);
        level.BedRoomColliderPopUp = &hint;
    }
    const auto gates = plan.Find('G');
    GameObject& gate = Child(root, "MainEnteranceGateCollider");
    for (size_t i = 0; i < gates.size(); ++i) {
        GameObject& bars = Child(gate, "Gate" + std::to_string(i), CellCentre(gates[i], 1.2f));
        Primitive(bars, "Bars", engine::MeshRenderer::Shape::Box, Vec3(0), {1, 2.4f, 0.12f},
                  {0.12f, 0.12f, 0.13f, 1});
        Solid(bars, {1, 2.4f, 0.2f});
        auto& shut = bars.AddComponent<engine::NavMeshObstacle>();
        shut.center = {0, -0.6f, 0};
        shut.size = {1, 3, 1};
    }
    level.MainEnteranceGateCollider = &gate;
    if (!gates.empty()) {
        GameObject& hint = Child(root, "LockPickPopUp", CellCentre(gates[0]));
        Trigger(hint, {2.4f, 2, 2.4f}, {0, 1, 0});
        hint.AddComponent<game::LockPickPopUp>();
        level.MainEnteranceGateColliderPopUp = &hint;
    }
}

void BuildMissionPickups(const LevelPlan& plan, GameObject& root, game::LevelManager& level) {
    if (auto k = plan.FindOne('K')) {
        GameObject& key = Child(root, "RoomKey", CellCentre(*k, 0.9f));
        Primitive(key, "Key", engine::MeshRenderer::Shape::Box, Vec3(0), {0.22f, 0.05f, 0.08f},
                  {0.75f, 0.62f, 0.2f, 1}, {0.2f, 0.16f, 0.04f, 1});
        Trigger(key, {0.6f, 0.6f, 0.6f});
        auto& pickup = key.AddComponent<game::RoomKeyPickUp>();
        pickup.pickupSound = engine::AudioClip::Load("pickup");
        pickup.unlockSound = engine::AudioClip::Load("door_unlock");
        pickup.doorSound = engine::AudioClip::Load("door_creak");
        key.SetActive(false);
        level.RoomKey = &key;
    }
    if (auto l = plan.FindOne('L')) {
        GameObject& pick = Child(root, "LockPickPickUp", CellCentre(*l, 0.9f));
        Primitive(pick, "Pick", engine::MeshRenderer::Shape::Cylinder, Vec3(0),
                  {0.04f, 0.12f, 0.04f}, {0.6f, 0.6f, 0.65f, 1}, {0.1f, 0.1f, 0.12f, 1});
        Trigger(pick, {0.6f, 0.6f, 0.6f});
        auto& pickup = pick.AddComponent<game::LockPickPickUp>();
        pickup.pickupSound = engine::AudioClip::Load("pickup");
        pickup.gateSound = engine::AudioClip::Load("gate_creak");
    }
    if (auto x = plan.FindOne('X')) {
        GameObject& exit = Child(root, "GameComplete", CellCentre(*x));
        Trigger(exit, {1, 2, 1}, {0, 1, 0});
        exit.AddComponent<game::GameComplete>();
    }
}

// --- the cut-scenes ----------------------------------------------------------------------

constexpr GridPos kSides[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

GridPos Step(GridPos p, GridPos d, int n = 1) {
    return {p.col + d.col * n, p.row + d.row * n};
}

// The side of a doorway that faces the yard (the front door's outside), or {0, -1}.
GridPos Outward(const LevelPlan& plan, GridPos door) {
    for (GridPos d : kSides)
        if (plan.At(Step(door, d)) == ',') return d;
    return {0, -1};
}

// A warm or cold lamp of a cut-scene, gone with it.
GameObject& Lamp(GameObject& parent, const std::string& name, const Vec3& at,
                 const std::array<float, 3>& color, float intensity, float range) {
    GameObject& o = Child(parent, name, at);
    auto& light = o.AddComponent<engine::Light>();
    light.type = engine::Light::Type::Point;
    light.color = {color[0], color[1], color[2], 1};
    light.intensity = intensity;
    light.range = range;
    return o;
}

// A camera placed to see `subject`: from a viewpoint about `distance` m off (the fallback
// `offset` when the plan offers none), at `eye` m, looking at the subject `look` m up.
struct Framed {
    Vec3 from, at;
};
Framed Frame(const LevelPlan& plan, ViewRequest request, float eye, float look,
             const Vec3& offset = Vec3(1.2f, 0, 1.2f)) {
    const Vec3 at = CellCentre(request.subject, look);
    if (auto p = FindViewpoint(plan, request)) return {CellCentre(*p, eye), at};
    return {CellCentre(request.subject, eye) + offset, at};
}

// The side of a locked door the player stands on before it opens.
GridPos PlayerSide(const LevelPlan& plan, GridPos door) {
    const auto spawn = plan.FindOne('S');
    if (!spawn) return {0, 1};
    std::vector<GridPos> open{*spawn};
    std::vector<char> seen(static_cast<size_t>(plan.width * plan.height), 0);
    auto mark = [&](GridPos p) -> char& {
        return seen[static_cast<size_t>(p.row * plan.width + p.col)];
    };
    mark(*spawn) = 1;
    for (size_t i = 0; i < open.size(); ++i)
        for (GridPos d : kSides) {
            const GridPos n = Step(open[i], d);
            const char c = plan.At(n);
            if (!IsWalkable(c) || c == 'B' || c == 'G' || mark(n)) continue;
            mark(n) = 1;
            open.push_back(n);
        }
    for (GridPos d : kSides) {
        const GridPos n = Step(door, d);
        if (n.col >= 0 && n.row >= 0 && n.col < plan.width && n.row < plan.height && mark(n))
            return d;
    }
    return {0, 1};
}

// A cut-scene camera of the level: it softens the fade it opens on and carries a soft lamp of
// its own, so what it shows is seen whatever the house's lights do.
GameObject& CutSceneCamera(GameObject& parent, const std::string& name, const Framed& framing,
                           const std::array<float, 3>& lamp) {
    GameObject& cam = Child(parent, name, framing.from);
    cam.transform().LookAt(framing.at);
    cam.AddComponent<engine::Camera>().depth = 10;
    cam.AddComponent<CutSceneFade>();
    Lamp(cam, "Fill", {0, 0.4f, 0.2f}, lamp, 0.9f, 5);
    return cam;
}

std::shared_ptr<engine::AnimatorController> FigureController(
    const char* name, std::initializer_list<const char*> bools) {
    auto c = std::make_shared<engine::AnimatorController>(name);
    for (const char* b : bools) c->AddParameter(b, engine::AnimatorParameterType::Bool);
    c->AddState({"Idle", 2.0f}).AddState({"Walking 0", 1.0f});
    return c;
}

// The kid of the opening: he walks in until the stop holds him ("Stop"), then stands.
std::shared_ptr<engine::AnimatorController> WalkingKidController() {
    using C = engine::AnimatorCondition;
    auto c = std::make_shared<engine::AnimatorController>("Kid");
    c->AddParameter("KidIdle", engine::AnimatorParameterType::Bool)
        .AddParameter("Stop", engine::AnimatorParameterType::Bool);
    c->AddState({"Walking 0", 1.0f}).AddState({"Idle", 2.0f});
    c->AddTransition({"", "Idle", {C{"Stop", engine::AnimatorConditionMode::If, 0}}});
    return c;
}

// The kid waiting on the floor to be freed: one state, his clip of the same name.
std::shared_ptr<engine::AnimatorController> SittingController() {
    auto c = std::make_shared<engine::AnimatorController>("KidSitting");
    c->AddState({"Sitting", 2.0f});
    return c;
}

void PersonFigure(GameObject& o, const std::string& model) {
    auto& figure = o.AddComponent<engine::SkinnedMeshRenderer>();
    figure.model = model;
    figure.crossFade = 0.25f;
}

void BuildKid(const LevelPlan& plan, GameObject& root, game::LevelManager& level,
              game::StartManager& registry) {
    const auto k = plan.FindOne('k');
    if (!k) return;
    // The kid sitting on the floor calling for help; the set piece around him (the ropes and
    // the rescue cut-scene's camera), gone after the rescue; the trigger that frees him; and
    // the freed kid who stands there afterwards.
    GameObject& yell = Child(root, "KidBoySittingYell", CellCentre(*k));
    PersonFigure(yell, "person_kid");
    yell.AddComponent<engine::Animator>().SetController(SittingController());
    level.KidBoySittingYell = &yell;
    GameObject& scene = Child(root, "KidBoyYellingScene", CellCentre(*k));
    Primitive(scene, "Ropes", engine::MeshRenderer::Shape::Cylinder, {0, 0.45f, 0},
              {0.36f, 0.05f, 0.36f}, {0.45f, 0.38f, 0.25f, 1});
    // The rescue's camera stands in the bedroom, where it sees him.
    const Framed view = Frame(plan, Around(*k, 2.3f), 1.5f, 0.6f);
    GameObject& rescue = CutSceneCamera(root, "CutScene", view, plan.settings.lights.color);
    rescue.transform().SetParent(&scene.transform(), true);
    rescue.SetActive(false);
    GameObject& freeTrigger = Child(root, "KidBoyFree", CellCentre(*k));
    Trigger(freeTrigger, {1.6f, 2, 1.6f}, {0, 1, 0});
    auto& free = freeTrigger.AddComponent<game::KidBoyFree>();
    free.KidBoyYellingScene = &scene;
    free.CutScene = &rescue;
    GameObject& freed = Child(root, "KidBoyP", CellCentre(*k));
    PersonFigure(freed, "person_kid");
    freed.AddComponent<engine::Animator>().SetController(FigureController("KidFree", {}));
    freed.SetActive(false);
    registry.KidBoyP = &freed;
}

void BuildGhost(const LevelPlan& plan, GameObject& root, game::LevelManager& level) {
    const auto g = plan.FindOne('g');
    if (!g) return;
    GameObject& route = Child(root, "patrolRoute");
    auto& group = route.AddComponent<kit::WaypointGroup>();
    int i = 0;
    for (GridPos p : plan.Route()) {
        GameObject& w = Child(route, "wayPoints" + std::to_string(i++), CellCentre(p));
        group.wayPoints.push_back(&w);
    }
    GameObject& ghost = Child(root, "GrudgeGirl", CellCentre(*g));
    // Her figure turns and is posed apart from the body that walks the mesh.
    GameObject& model = Child(ghost, "objectWithAnims");
    BuildGhostGirlFigure(model);
    ghost.AddComponent<engine::Collider>(engine::colliders::Capsule(0.3f, 1.6f, {0, 0.8f, 0}));
    engine::NavMeshAgentDef nav;
    nav.angularSpeed = 360;
    ghost.AddComponent<engine::NavMeshAgent>(nav);
    ghost.AddComponent<kit::NpcDamage>();

    const GhostSettings& gs = plan.settings.ghost;
    auto& attack = ghost.AddComponent<kit::NpcAttack>();
    attack.range = gs.shootRange + 0.3f;
    attack.facingAngle = std::max(30.0f, gs.shootAngle + 5);
    auto& ai = ghost.AddComponent<game::AI>();
    ai.factionNum = 2;  // she seeks the player
    ai.huntPlayer = gs.huntPlayer;
    ai.standWatch = gs.standWatch;
    ai.patrolOnce = gs.patrolOnce;
    ai.walkOnPatrol = gs.walkOnPatrol;
    ai.walkSpeed = gs.walkSpeed;
    ai.runSpeed = gs.runSpeed;
    ai.attackRange = gs.attackRange;
    ai.listenRange = gs.listenRange;
    ai.shootRange = gs.shootRange;
    ai.shootAngle = gs.shootAngle;
    ai.delayShootTime = gs.delayShootTime;
    ai.shotDuration = gs.shotDuration;
    ai.eyeHeight = gs.eyeHeight;
    ai.pickNextDestDist = gs.pickNextDestDist;
    ai.randomSpawnChance = gs.randomSpawnChance;
    ai.tauntChance = gs.tauntChance;
    ai.tauntDelay = gs.tauntDelay;
    ai.firstWaypoint = gs.firstWaypoint;
    ai.patrolRoute = group.wayPoints.empty() ? nullptr : &group;
    ai.objectWithAnims = &model;
    ai.walkStepTime = 0.7f;
    ai.runStepTime = 0.35f;
    GiveGhostGirlHerSounds(ghost, ai);
    ghost.SetActive(false);  // released when the sixth picture hangs
    level.GrudgeGirl = &ghost;
}

// The mother and the kid: their skinned figures (tools/models/person.py), posed by the animator
// on the same object (its state names the clip); the mother carries the lamp that lights the
// door for her son.
GameObject& Figure(GameObject& parent, const std::string& name, const Vec3& at,
                   const std::string& model) {
    GameObject& o = Child(parent, name, at);
    PersonFigure(o, model);
    return o;
}

// The opening cut-scene: the kid comes up the yard to the front door, the mother opens it with
// her lamp, he walks in and is stopped where the plan marks it, the wall where the pictures
// belong, a glimpse of the ghost girl, the locked bedroom door, the room where play begins and
// the player's own first view. One shot per segment of the timeline; each segment's end event
// cuts to the next, softening the screen's fade into a dip.
void BuildOpeningCutScene(const LevelPlan& plan, GameObject& cutscenes, game::LevelManager& level) {
    const LightSettings& ls = plan.settings.lights;
    const auto m = plan.FindOne('M');
    const auto y = plan.FindOne('Y');
    const auto front = plan.Find('F');
    const auto spawn = plan.FindOne('S');
    const auto ghostCell = plan.FindOne('g');
    // The scene's lamps follow the house's own: a dim house has a dim cut-scene.
    const float k = std::clamp(ls.intensity / 1.25f, 0.65f, 1.2f);
    auto& director = cutscenes.AddComponent<OpeningDirector>();

    const GridPos out = front.empty() ? GridPos{0, -1} : Outward(plan, front[0]);
    const GridPos in{-out.col, -out.row};
    GameObject* mom = nullptr;
    if (m) {
        mom = &Figure(cutscenes, "Mom", CellCentre(*m), "person_mother");
        if (!front.empty()) {
            Vec3 toDoor = CellCentre(front[0]) - CellCentre(*m);
            if (glm::length(toDoor) > 0.1f)
                mom->transform().SetRotation(
                    engine::math::LookRotation(engine::math::Normalized(toDoor)));
        }
        // Her lamp, hanging from her hand, lit.
        Primitive(*mom, "Lamp", engine::MeshRenderer::Shape::Sphere, {0.3f, 0.74f, 0.05f},
                  Vec3(0.12f), {1, 0.9f, 0.6f, 1}, {1.0f, 0.75f, 0.4f, 1});
        Lamp(*mom, "HallLamp", {0.3f, 1.3f, 0.4f}, ls.color, 1.25f * k, 6);
        mom->AddComponent<engine::Animator>().SetController(
            FigureController("Mom", {"Open", "MOMIdle"}));
    }
    // The kid starts out in the yard, a few steps from the front door, and walks to the stop.
    GameObject* kid = nullptr;
    GameObject* glimpse = nullptr;
    if (!front.empty() && y) {
        int steps = 1;
        while (steps < 3 && plan.At(Step(front[0], out, steps + 1)) == ',') ++steps;
        kid =
            &Figure(cutscenes, "CutSceneKid", CellCentre(Step(front[0], out, steps)), "person_kid");
        kid->SetTag("CutScene");
        kid->transform().SetRotation(engine::math::LookRotation(Facing(in)));
        kid->AddComponent<engine::Collider>(engine::colliders::Capsule(0.25f, 1.2f, {0, 0.6f, 0}));
        kid->AddComponent<engine::Animator>().SetController(WalkingKidController());
        // He walks briskly enough to reach the stop about six seconds in, whatever the house.
        const auto route = WalkBetween(plan, Step(front[0], in), *y);
        const float metres = static_cast<float>(steps + 1 + route.size());
        engine::NavMeshAgentDef walk;
        walk.speed = std::clamp(metres / 6.0f, 1.1f, 2.0f);
        kid->AddComponent<engine::NavMeshAgent>(walk);
        GameObject& stop = Child(cutscenes, "StopAI", CellCentre(*y));
        Trigger(stop, {0.8f, 2, 0.8f}, {0, 1, 0});
        auto& walker = kid->AddComponent<game::CutSceneKidAI>();
        walker.DestinationPoint = &stop;
        walker.kid = kid;
        // The ghost's first glimpse: her figure in her faint cold glow, gone with the cut-scene.
        glimpse = &Child(cutscenes, "Glimpse", ghostCell ? CellCentre(*ghostCell) : CellCentre(*y));
        BuildGhostGirlFigure(*glimpse);
        Lamp(*glimpse, "Glow", {0, 1.3f, 0.6f}, {0.6f, 0.7f, 0.95f}, 1.6f, 5);
        if (spawn && ghostCell) {
            Vec3 look = CellCentre(*spawn) - CellCentre(*ghostCell);
            if (glm::length(look) > 0.1f)
                glimpse->transform().SetRotation(
                    engine::math::LookRotation(engine::math::Normalized(look)));
        }
        glimpse->SetActive(false);
        GameObject& dust = Child(cutscenes, "Particles", CellCentre(*y, 1.0f));
        for (int i = 0; i < 6; ++i)
            Primitive(
                dust, "Mote" + std::to_string(i), engine::MeshRenderer::Shape::Sphere,
                {0.3f * std::sin(i * 1.7f), 0.25f * std::cos(i * 2.3f), 0.3f * std::cos(i * 1.1f)},
                Vec3(0.03f), {1, 1, 1, 0.5f}, {0.45f, 0.45f, 0.5f, 1});
        dust.SetActive(false);
        auto& stopper = stop.AddComponent<game::StopAI>();
        stopper.kid = kid;
        stopper.Particles = &dust;
        stopper.GrudgeGirl = glimpse;
        auto& idle = stop.AddComponent<game::FirstCutSceneEnd>();
        if (mom) idle.Mom = mom;
        idle.Kid = kid;
        // The front door's scene: the mother opens it as the kid comes through.
        GameObject& door = Child(cutscenes, "FrontDoorOpenAnimation", CellCentre(front[0]));
        Trigger(door, {1.2f, 2, 1.6f}, {0, 1, 0});
        auto& opener = door.AddComponent<game::FrontDoorOpenAnimation>();
        opener.openSound = engine::AudioClip::Load("door_creak");
        if (mom) opener.Mom = mom;
        opener.Kid = kid;
        director.kid = kid;
        director.glimpse = glimpse;
    }
    if (!level.CutSceneDoors.empty()) {
        // The closed front door swings into the house, away from the kid coming in.
        GameObject* leaf = level.CutSceneDoors[0].get();
        const Vec3 along = leaf->transform().TransformDirection({1, 0, 0});
        const Vec3 inward = Facing(in);
        const float turn =
            glm::dot(engine::math::AngleAxis(95, engine::math::kUp) * along, inward) > 0 ? 95.0f
                                                                                         : -95.0f;
        director.frontDoor = leaf;
        director.doorOpenEuler = leaf->transform().eulerAngles() + Vec3(0, turn, 0);
    }
    // Until play starts the bedroom doors stand shut (their blockers come with play).
    int shut = 0;
    for (GridPos b : plan.Find('B'))
        DoorLeaf(cutscenes, "CutSceneBedroomDoor" + std::to_string(shut++), plan, b,
                 engine::Color{plan.settings.palette.wood[0], plan.settings.palette.wood[1],
                               plan.settings.palette.wood[2], 1});

    // The scene's lamps: a porch light over the front door, one where the kid stops, one by the
    // spawn, one on the wall where the pictures go, one before the bedroom door. The house lights
    // come on with play; the windows' cold light is on all along.
    if (!front.empty())
        Lamp(cutscenes, "PorchLight", CellCentre(front[0], 2.3f) + Facing(out) * 0.9f, ls.color,
             1.8f * k, 7);
    if (y) Lamp(cutscenes, "StopLight", CellCentre(*y, 2.2f), ls.color, 1.15f * k, 6.5f);
    if (spawn) Lamp(cutscenes, "SpawnLight", CellCentre(*spawn, 2.2f), ls.color, 1.4f * k, 7);
    const auto spotA = plan.FindOne('a');
    if (spotA) {
        const GridPos wall = WallSide(plan, *spotA);
        Lamp(cutscenes, "WallLight", CellCentre(*spotA, 2.2f) - Facing(wall) * 1.3f, ls.color,
             1.5f * k, 6);
    }
    const auto bedroom = plan.Find('B');
    GridPos bedroomSide{0, 1};
    if (!bedroom.empty()) {
        bedroomSide = PlayerSide(plan, bedroom[0]);
        Lamp(cutscenes, "DoorLight", CellCentre(Step(bedroom[0], bedroomSide), 2.2f), ls.color,
             1.4f * k, 5.5f);
    }

    // The shots, one per segment.
    using Shot = OpeningDirector::Shot;
    std::vector<Shot> shots;
    auto add = [&](const Framed& f, GameObject* follow = nullptr, float height = 1,
                   bool glimpseFromHere = false) {
        Shot s;
        s.from = f.from;
        s.at = f.at;
        if (follow) {
            // He is followed only where the camera sees him, not through a wall.
            s.follow = follow;
            const GridPos camera{static_cast<int>(std::floor(f.from.x)),
                                 static_cast<int>(std::floor(f.from.z))};
            s.seenWidth = plan.width;
            s.seen.assign(static_cast<size_t>(plan.width * plan.height), 0);
            for (int r = 0; r < plan.height; ++r)
                for (int c = 0; c < plan.width; ++c)
                    s.seen[static_cast<size_t>(r * plan.width + c)] =
                        ClearView(plan, camera, {c, r}) ? 1 : 0;
        }
        s.followHeight = height;
        s.showGlimpse = glimpseFromHere;
        shots.push_back(s);
    };
    if (!front.empty()) {
        // Outside: the door, the kid coming up to it.
        const ViewRequest outside = InFront(front[0], 4.0f, out, true);
        add(Frame(plan, outside, 1.6f, 1.2f, Facing(out) * 4.0f));
        // Inside: the mother at the door, the door opening, the kid coming through.
        ViewRequest hall = InFront(front[0], 3.2f, in);
        hall.avoid = m;
        add(Frame(plan, hall, 1.65f, 1.1f, Facing(in) * 3.0f), kid, 1.0f);
    }
    if (y) {
        // The kid walking in, from where most of his walk is seen; then where he stops.
        const std::vector<GridPos> walk =
            front.empty() ? std::vector<GridPos>{} : WalkBetween(plan, Step(front[0], in), *y);
        if (auto p = FindViewpointOver(plan, walk, 3.0f))
            add({CellCentre(*p, 1.7f), CellCentre(*y, 0.9f)}, kid, 0.9f);
        else
            add(Frame(plan, Around(*y, 3.2f), 1.7f, 0.9f), kid, 0.9f);
        add(Frame(plan, Around(*y, 2.4f), 1.4f, 0.8f), kid, 0.85f);
    }
    if (spotA) {
        const GridPos wall = WallSide(plan, *spotA);
        const ViewRequest facing = InFront(*spotA, 3.0f, {-wall.col, -wall.row});
        add(Frame(plan, facing, 1.6f, 1.4f, -Facing(wall) * 3.0f));
    }
    if (ghostCell) add(Frame(plan, Around(*ghostCell, 3.5f), 1.5f, 1.2f), nullptr, 1, true);
    if (!bedroom.empty()) {
        const ViewRequest door = InFront(bedroom[0], 2.6f, bedroomSide);
        add(Frame(plan, door, 1.6f, 1.1f, Facing(bedroomSide) * 2.5f));
    }
    if (spawn) {
        // The room where play begins, then the player's own first view.
        const Vec3 facing = SpawnFacing(plan, *spawn);
        add(Frame(plan, Around(*spawn, 3.5f), 1.9f, 1.2f));
        add({CellCentre(*spawn, 1.6f), CellCentre(*spawn, 1.6f) + facing * 3.0f});
    }
    if (shots.empty()) return;
    for (Shot& s : shots)
        if (s.showGlimpse) s.showGlimpse = glimpse != nullptr;

    GameObject& cam = Child(cutscenes, "CutSceneCamera", shots[0].from);
    cam.AddComponent<engine::Camera>().depth = 10;
    director.camera = &cam;
    director.shots = shots;
    const engine::Ref<OpeningDirector> cut = &director;
    const auto events = level.CutSceneEndEvents();
    for (size_t k = 0; k < events.size(); ++k)
        events[k]->Add([cut, k] {
            CutSceneFade::Soften(0.45f, 0.9f);
            if (OpeningDirector* d = cut.get()) d->Cut(k + 1);
        });
}

void BuildCutSceneSetup(const LevelPlan& plan, GameObject& root, game::LevelManager& level) {
    const LightSettings& ls = plan.settings.lights;
    // The moon: the cut-scenes' cold key light; play is lit by the house lights.
    GameObject& moon = Child(root, "DirectionalLight", {0, 10, 0});
    moon.transform().SetEulerAngles({55, 30, 0});
    auto& light = moon.AddComponent<engine::Light>();
    light.type = engine::Light::Type::Directional;
    light.color = {ls.cold[0], ls.cold[1], ls.cold[2], 1};
    light.intensity = 0.5f;
    level.DirectionalLight = &moon;

    GameObject& cutscenes = Child(root, "CutScenes");
    level.DestroyCutscenes.push_back(&cutscenes);
    BuildOpeningCutScene(plan, cutscenes, level);
    // The picture cut-scene's trigger, switched on at the start of play.
    if (auto p = plan.FindOne('P')) {
        GameObject& trigger = Child(root, "PictureCutScene", CellCentre(*p));
        Trigger(trigger, {1, 2, 1}, {0, 1, 0});
        trigger.SetActive(false);
        level.PictureCutScene = &trigger;
        // The set piece: a camera looking at a family picture shown on the first wall spot.
        auto& cutscene = trigger.AddComponent<game::PictureCutScene>();
        GameObject& set = Child(root, "PC");
        const GridPos spot = plan.FindOne('a').value_or(*p);
        const GridPos side = WallSide(plan, spot);
        const Vec3 wall = CellCentre(spot, 1.5f) + Facing(side) * 0.44f;
        GameObject& picture = Child(set, "CutscenePicture", wall);
        picture.transform().SetRotation(engine::math::LookRotation(-Facing(side)));
        Primitive(picture, "Frame", engine::MeshRenderer::Shape::Box, Vec3(0), {0.9f, 0.7f, 0.04f},
                  {0.55f, 0.4f, 0.2f, 1}, {0.12f, 0.1f, 0.08f, 1});
        Primitive(picture, "Canvas", engine::MeshRenderer::Shape::Box, {0, 0, -0.025f},
                  {0.76f, 0.56f, 0.01f}, {0.62f, 0.56f, 0.44f, 1}, {0.08f, 0.07f, 0.05f, 1});
        picture.SetActive(false);
        const ViewRequest facing = InFront(spot, 1.8f, {-side.col, -side.row});
        Framed framing = Frame(plan, facing, 1.55f, 1.5f, -Facing(side) * 1.6f);
        framing.at = wall;
        GameObject& camera = CutSceneCamera(set, "Camera", framing, ls.color);
        camera.SetActive(false);
        cutscene.PC = &set;
        cutscene.CutscenePicture = &picture;
        cutscene.Camera = &camera;
        cutscene.PictureMission1 = level.GameMissions.empty() ? nullptr : level.GameMissions[0];
        if (game::GameplayHandler* session = game::CurrentSession())
            cutscene.FadeImage = session->FadeImage;
    }
    // The mission-two cut-scene: a camera on the room key for five seconds.
    GameObject& m2 = Child(root, "Mission2StartCutScene");
    if (auto k = plan.FindOne('K'))
        CutSceneCamera(m2, "Camera", Frame(plan, Around(*k, 2.2f), 1.7f, 0.9f, Vec3(0, 1.3f, 1.6f)),
                       ls.color);
    m2.SetActive(false);
    level.Mission2StartCutScene = &m2;

    GameObject& particles = Child(root, "Particles");
    particles.SetActive(false);
    level.Particles = &particles;
    if (auto* cutscene = level.PictureCutScene
                             ? level.PictureCutScene->GetComponent<game::PictureCutScene>()
                             : nullptr)
        cutscene->Particles = &particles;
    if (auto c = plan.FindOne('C')) {
        GameObject& cat = Child(root, "Cat", CellCentre(*c));
        Primitive(cat, "Body", engine::MeshRenderer::Shape::Capsule, {0, 0.18f, 0},
                  {0.18f, 0.12f, 0.3f}, {0.08f, 0.08f, 0.08f, 1});
        Primitive(cat, "Eyes", engine::MeshRenderer::Shape::Sphere, {0, 0.3f, 0.2f},
                  {0.1f, 0.03f, 0.03f}, {0.6f, 0.8f, 0.2f, 1}, {0.6f, 0.8f, 0.2f, 1});
        cat.SetActive(false);
        level.Cat = &cat;
    }
}

GameObject& BuildPlayer(const LevelPlan& plan, GameObject& root, game::LevelManager& level,
                        game::StartManager& registry) {
    const auto s = plan.FindOne('S');
    GameObject& spawn = Child(root, "PlayerSpawnPoint", s ? CellCentre(*s) : Vec3(0));
    // Facing into the room, over the most open floor, not at a wall.
    const float yaw = s ? YawTowards(SpawnFacing(plan, *s)) : 0;
    spawn.transform().SetLocalEulerAngles({0, yaw, 0});
    level.PlayerSpawnPoint = &spawn;
    GameObject& player = Child(root, "Player", spawn.transform().localPosition());
    player.transform().SetLocalEulerAngles({0, yaw, 0});
    kit::BuildPlayer(player);
    registry.Player = player.GetComponent<kit::Player>();
    return player;
}

}  // namespace

engine::TemplateRef BuildLevelTemplate(const LevelPlan& planIn, const std::string& name) {
    // The template keeps its own copy of the plan: it is built again for every copy.
    auto plan = std::make_shared<const LevelPlan>(planIn);
    return engine::MakeTemplate(name, [plan](GameObject& root) {
        const LevelPlan& p = *plan;
        // The navigation mesh first: its Start bakes before anything of the level walks.
        root.AddComponent<LevelNavigation>().levelName = root.name();
        auto& level = root.AddComponent<game::LevelManager>();
        Child(root, kit::NpcRegistry::kObjectName).AddComponent<kit::NpcRegistry>();
        const LevelSettings& s = p.settings;
        level.PrimaryObjectives = s.PrimaryObjectives;
        level.SecondaryObjectives = s.SecondaryObjectives;
        level.ContainsCutScene = s.ContainsCutScene;
        float* delays[9] = {&level.CutScene0Delay, &level.CutScene1Delay, &level.CutScene2Delay,
                            &level.CutScene3Delay, &level.CutScene4Delay, &level.CutScene5Delay,
                            &level.CutScene6Delay, &level.CutScene7Delay, &level.CutScene8Delay};
        for (size_t i = 0; i < 9; ++i) *delays[i] = s.CutSceneDelays[i];

        auto& registry = Child(root, "StartManager").AddComponent<game::StartManager>();
        BuildHouseGeometry(p, root);
        auto& air = root.AddComponent<HouseAtmosphere>();
        air.fill = {s.lights.fill[0], s.lights.fill[1], s.lights.fill[2], 1};
        air.fogColor = {s.lights.fog[0], s.lights.fog[1], s.lights.fog[2], 1};
        air.fogDensity = s.lights.fogDensity;
        BuildWindowLights(p, root);
        std::vector<GameObject*> lights;
        BuildCeilingLights(p, root, lights);
        for (size_t i = 0; i < lights.size(); ++i) {
            level.Lights.push_back(lights[i]);
            const LightSettings& ls = s.lights;
            if (ls.flickerEvery <= 0 || i % static_cast<size_t>(ls.flickerEvery) != 0) continue;
            auto& flicker = lights[i]->AddComponent<game::FlickeringLights>();
            flicker.waveform = WaveByName(ls.flickerWave);
            flicker.baseStart = ls.flickerBase;
            flicker.amplitude = ls.flickerAmplitude;
            flicker.frequency = ls.flickerFrequency;
            flicker.phase = 0.37f * static_cast<float>(i);  // lights of a room pulse out of step
        }

        GameObject& missionOne =
            Child(root, "GameMissions0");  // the pictures' mission, gone at mission two
        level.GameMissions.push_back(&missionOne);
        BuildPictures(p, root, level, missionOne);
        missionOne.SetActive(false);  // the picture cut-scene shows the pictures
        BuildDoorsAndBlockers(p, root, level);
        BuildMissionPickups(p, root, level);
        BuildKid(p, root, level, registry);
        BuildGhost(p, root, level);
        BuildCutSceneSetup(p, root, level);
        BuildPlayer(p, root, level, registry);
        BuildLevelHud(p, root, level);

        GameObject& ambience = Child(root, "LevelAmbience");
        engine::AudioSourceDef sound;
        sound.clip = engine::AudioClip::Load(s.ambience);
        sound.loop = true;
        sound.playOnAwake = true;  // the loop starts when play switches the ambience on
        sound.volume = 0.5f;
        ambience.AddComponent<engine::AudioSource>(sound);
        ambience.SetActive(false);
        level.LevelAmbience = &ambience;
    });
}

namespace {
// Empty until --levels-dir names one: then the data root's data/levels.
std::string& LevelsDirSetting() {
    static std::string dir;
    return dir;
}
}  // namespace

const std::string& LevelsDir() {
    if (LevelsDirSetting().empty()) LevelsDirSetting() = engine::DataRoot::Data("levels");
    return LevelsDirSetting();
}

void SetLevelsDir(const std::string& dir) {
    LevelsDirSetting() = dir;
}

std::string LevelFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", slot + 1);
    return name;
}

std::string LevelFileFor(int slot) {
    return (std::filesystem::path(LevelsDir()) / LevelFileName(slot)).string();
}

int CountHouses(const std::string& dirName) {
    int houses = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dirName, ec), end; !ec && it != end;
         it.increment(ec)) {
        // levelNN.txt, two digits or more: house NN.
        const std::string name = it->path().filename().string();
        if (name.size() < 11 || !name.starts_with("level") || !name.ends_with(".txt")) continue;
        const std::string digits = name.substr(5, name.size() - 9);
        if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        houses = std::max(houses, std::stoi(digits));
    }
    return houses;
}

int ValidateLevelFiles(const std::string& dirName, std::FILE* out) {
    const std::filesystem::path dir = dirName;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(
            out, "%s: %s\n", dirName.c_str(),
            std::filesystem::exists(dir, ec)
                ? "is not a folder: name the folder that holds level01.txt, level02.txt, ..."
                : "the level folder does not exist: name the folder that holds "
                  "level01.txt, level02.txt, ...");
        return 1;
    }
    // Every house up to the last one present (a gap is a missing house), and any other plan in
    // the folder (the test house).
    const int houses = CountHouses(dirName);
    if (houses == 0) {
        std::fprintf(out, "%s: the folder has no houses: the first is level01.txt\n",
                     dirName.c_str());
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < houses; ++i) files.push_back(dir / LevelFileName(i));
    std::vector<std::filesystem::path> others;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt" &&
            std::find(files.begin(), files.end(), it->path()) == files.end())
            others.push_back(it->path());
    if (ec) {
        std::fprintf(out, "%s: the level folder cannot be read: %s\n", dirName.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::sort(others.begin(), others.end());
    files.insert(files.end(), others.begin(), others.end());
    int problems = 0;
    for (const auto& file : files) {
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        if (LoadLevelPlan(file.string(), plan, issues)) issues = ValidateLevelPlan(plan);
        for (const auto& issue : issues) std::fprintf(out, "%s\n", issue.ToString().c_str());
        if (issues.empty()) {
            // Sound, so it plays; what would keep the bot from winning it is said all the same.
            for (const auto& warning : BotWarnings(plan))
                std::fprintf(out, "%s\n", warning.ToString().c_str());
            std::fprintf(out, "%s: ok\n", file.string().c_str());
        }
        problems += static_cast<int>(issues.size());
    }
    if (problems == 0)
        std::fprintf(out, "%d houses: level01.txt to %s (--level 0 to %d)\n", houses,
                     LevelFileName(houses - 1).c_str(), houses - 1);
    return problems;
}

std::vector<engine::TemplateRef> LevelTemplates() {
    // Plans are read and checked once per run; every gameplay screen shares the templates.
    static std::vector<engine::TemplateRef> slots;
    if (!slots.empty()) return slots;
    for (int i = 0; i < game::GameConstants::TotalLevelsInGame; ++i) {
        const std::string file = LevelFileFor(i);
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        if (LoadLevelPlan(file, plan, issues)) issues = ValidateLevelPlan(plan);
        if (!issues.empty()) {
            for (const auto& issue : issues) engine::Log::Error(issue.ToString());
            engine::Log::Error("Level " + std::to_string(i + 1) +
                               " cannot be played: its plan has the problems above");
            slots.push_back(nullptr);
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", i + 1);
        slots.push_back(BuildLevelTemplate(plan, name));
    }
    return slots;
}

}  // namespace content
