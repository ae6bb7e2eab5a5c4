/*
 * Lets automation scripts drive and inspect the player through one command and one query.
 * PlayerGrammar checks the shape of a command line; PlayerCommand carries it out, looking up the
 * current player's controller afresh on each call and passing the action to it or to the UseAction
 * beside it. WalkTo plans a route and hands its corners to the controller, which does the moving.
 * PlayerQuery only reads state. Failures travel as text in an error string that ends up in the
 * result.
 */
#include "kit/automation/KitAutomation.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/UseAction.h"

namespace kit {

using engine::CommandResult;
using engine::EventValue;

namespace {

// Null covers both a missing player and a player object without a controller; the message is the
// same for the two.
PlayerController* Controller(std::string& error) {
    Player* p = Player::current();
    PlayerController* c = p ? p->gameObject().GetComponent<PlayerController>() : nullptr;
    if (!c) error = "there is no player in the scene";
    return c;
}

// Sets the controller walking to `goal` along the navigation mesh: the path's corners become
// the controller's walk, so the body still meets walls and floors on the way.
bool WalkTo(PlayerController& c, const std::string& name, const engine::Vec3& goal,
            std::string& error) {
    const engine::NavMesh* mesh = engine::NavMesh::current();
    if (!mesh) {
        error = "there is no navigation mesh to walk on";
        return false;
    }
    engine::NavMeshPath path;
    const engine::Vec3 from = c.transform().position();
    if (!mesh->CalculatePath(from, goal, path) || path.status == engine::NavPathStatus::Invalid) {
        error = "no path on the navigation mesh from the player to '" + name + "'";
        return false;
    }
    // A partial path is refused before the controller is touched, so a failed walk does not leave
    // the player halfway. The message measures from the last corner reached to the goal, which
    // tells a script's writer how far off the object lies.
    if (path.status == engine::NavPathStatus::Partial) {
        const float shortBy = engine::math::Distance(path.corners.back(), goal);
        error = "'" + name + "' cannot be reached on the navigation mesh (the nearest point is " +
                std::to_string(shortBy) + " m from it)";
        return false;
    }
    // Drops the first corner, the start of the path where the player already stands: corners
    // (from, A, goal) become the walk (A, goal). A path with a single corner keeps it, so the walk
    // is not left empty.
    std::vector<engine::Vec3> points(path.corners.begin() + (path.corners.size() > 1 ? 1 : 0),
                                     path.corners.end());
    c.WalkPath(std::move(points));
    return true;
}

// Checks a line without needing a player or a scene. The counts given to Arity include the action
// word itself, so "goto NAME" is exactly 2 and "use" may be 1 or 2. A new action has to be added
// here and in PlayerCommand.
bool PlayerGrammar(const engine::AutomationLine& l, std::string& error) {
    namespace grammar = engine::grammar;
    const auto& a = l.args;
    if (a.empty()) {
        error = "'player' needs goto, walk, look, use, sprint or lean";
        return false;
    }
    const std::string& v = a[0];
    if (v == "goto" || v == "walk" || v == "look") return grammar::Arity(l, 2, 2, error);
    if (v == "use") return grammar::Arity(l, 1, 2, error);
    if (v == "sprint")
        return grammar::Arity(l, 2, 2, error) &&
               grammar::OneOf(a[1], {"on", "off"}, "'player sprint' takes on or off", error);
    if (v == "lean")
        return grammar::Arity(l, 2, 2, error) &&
               grammar::NumberIn(a[1], -1, 1, "lean amount", error);
    error = "unknown player action '" + v + "'";
    return false;
}

CommandResult PlayerCommand(const std::vector<std::string>& a) {
    std::string error;
    PlayerController* c = Controller(error);
    if (!c) return CommandResult::Fail(error);
    // The conditional yields a temporary string in both cases, and binding it to this const
    // reference keeps it alive to the end of the function.
    const std::string& verb = a.empty() ? std::string() : a[0];
    // Turns argument i into an object. It writes to the outer `error`, so each caller can return
    // Fail(error) as soon as it gets null.
    auto object = [&](size_t i) -> engine::GameObject* {
        if (a.size() <= i) {
            error = "'player " + verb + "' needs an object name";
            return nullptr;
        }
        return engine::Automation::Resolve(a[i], error);
    };

    if (verb == "goto") {
        engine::GameObject* o = object(1);
        if (!o) return CommandResult::Fail(error);
        c->Teleport(o->transform().position());
        return CommandResult::Ok();
    }
    if (verb == "walk") {
        engine::GameObject* o = object(1);
        if (!o) return CommandResult::Fail(error);
        // Success here means only that a route was found and handed over; "player walking" tells
        // whether the walk is still going on.
        if (!WalkTo(*c, a[1], o->transform().position(), error)) return CommandResult::Fail(error);
        return CommandResult::Ok();
    }
    if (verb == "look") {
        engine::GameObject* o = object(1);
        if (!o) return CommandResult::Fail(error);
        c->LookAt(o->transform().position());
        return CommandResult::Ok();
    }
    if (verb == "use") {
        UseAction* use = c->gameObject().GetComponent<UseAction>();
        if (!use) return CommandResult::Fail("the player has no use action");
        // Without a name the choice is left to what the player faces; with one, UseObject decides
        // whether that object may be used and gives the reason if not.
        if (a.size() < 2) {
            if (!use->UseFaced(error)) return CommandResult::Fail(error);
            return CommandResult::Ok();
        }
        engine::GameObject* o = object(1);
        if (!o) return CommandResult::Fail(error);
        if (!use->UseObject(*o, error)) return CommandResult::Fail(error);
        return CommandResult::Ok();
    }
    if (verb == "sprint") {
        if (a.size() < 2 || (a[1] != "on" && a[1] != "off"))
            return CommandResult::Fail("'player sprint' takes on or off");
        c->SetSprint(a[1] == "on");
        return CommandResult::Ok();
    }
    if (verb == "lean") {
        char* end = nullptr;
        // NAN stands for a missing argument, so the finite test below refuses it along with a
        // typed "nan" or "inf". The end pointer catches trailing text: "0.5x" stops at the x and
        // fails. The -1 to 1 range is tested in PlayerGrammar.
        const float v = a.size() < 2 ? NAN : std::strtof(a[1].c_str(), &end);
        if (!std::isfinite(v) || !end || *end != '\0')
            return CommandResult::Fail("'player lean' takes a number from -1 to 1");
        c->SetLean(v);
        return CommandResult::Ok();
    }
    return CommandResult::Fail("unknown player action '" + verb + "'");
}

// An unknown field sets `error`, while a known field with nothing to show returns an empty value
// and leaves `error` alone. Controller and use action may both be absent; fields that depend on
// them then read false, 0 or empty.
EventValue PlayerQuery(const std::string& arg, std::string& error) {
    Player* p = Player::current();
    if (!p) {
        error = "there is no player in the scene";
        return {};
    }
    const engine::Vec3 pos = p->transform().position();
    const PlayerController* c = p->gameObject().GetComponent<PlayerController>();
    const UseAction* use = p->gameObject().GetComponent<UseAction>();
    const EventValue position = EventValue::Array({pos.x, pos.y, pos.z});
    if (arg.empty())
        return EventValue::Object(
            {{"position", position}, {"hp", p->hitPoints}, {"invulnerable", p->invulnerable}});
    if (arg == "position") return position;
    if (arg == "hp") return p->hitPoints;
    if (arg == "invulnerable") return p->invulnerable;
    if (arg == "x") return pos.x;
    if (arg == "y") return pos.y;
    if (arg == "z") return pos.z;
    if (arg == "dead") return p->isDead();
    if (arg == "walking") return c && c->walking();
    if (arg == "sprint") return c && c->sprintActive;
    if (arg == "lean") return c ? c->leanAmt : 0.0f;
    if (arg == "yaw") return c ? c->yaw() : 0.0f;
    if (arg == "pitch") return c ? c->pitch() : 0.0f;
    if (arg == "flashlight") return c && c->flashlightOn();
    // Follows controller, view object and camera in turn; a gap anywhere along that chain gives an
    // empty value, not an error.
    if (arg == "fov") {
        const engine::GameObject* view = c ? c->viewObj.get() : nullptr;
        const auto* camera = view ? view->GetComponent<engine::Camera>() : nullptr;
        return camera ? EventValue(camera->fieldOfView) : EventValue();
    }
    if (arg == "usable") {
        const engine::GameObject* o = use ? use->offeredObject() : nullptr;
        return o ? EventValue(o->name()) : EventValue();
    }
    error = "'player' has no field '" + arg +
            "' (position, hp, invulnerable, x, y, z, dead, walking, sprint, lean, yaw, pitch, "
            "flashlight, fov, usable)";
    return {};
}

}  // namespace

void RegisterAutomation() {
    engine::Automation::RegisterCommand(
        {.name = "player", .grammar = PlayerGrammar, .handler = PlayerCommand});
    engine::Automation::RegisterQuery("player", engine::QueryArg::Optional, PlayerQuery);
}

}  // namespace kit
