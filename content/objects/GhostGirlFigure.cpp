/*
 * Builds the ghost girl's look, sounds and animator, and offers a command that stands a copy of
 * her look before the player. BuildGhostGirlFigure installs the controller from
 * GhostGirlController, and the command builds its copy with the same function, so both share their
 * states and mesh. The command's grammar checks the form of a line; its handler does the work
 * through Show, which reuses a figure already standing.
 */
#include "content/objects/GhostGirlFigure.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/AI.h"
#include "game/characters/GhostGlow.h"
#include "game/characters/GhostPresence.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace content {

std::shared_ptr<engine::AnimatorController> GhostGirlController() {
    using C = engine::AnimatorCondition;
    using M = engine::AnimatorConditionMode;
    auto c = std::make_shared<engine::AnimatorController>("GrudgeGirl");
    // The lengths are her clips' (tools/models/ghost_girl.py): a slow sway, a walk a touch too
    // slow, a sudden run, a lunge that holds its end.
    c->AddParameter("AnimState", engine::AnimatorParameterType::Int)
        .AddParameter("Attack", engine::AnimatorParameterType::Trigger)
        .AddState({"idle", 4.0f})
        .AddState({"walk", 1.3f})
        .AddState({"run", 0.6f})
        .AddState({"attack", 0.8f, false});
    // The position in the array is the value of AnimState, so the order must match the list in
    // Show: 2 means run in both. The empty source name lets the transition start from any state.
    const char* states[4] = {"idle", "walk", "run", "attack"};
    for (int i = 0; i < 4; ++i)
        c->AddTransition({"", states[i], {C{"AnimState", M::Equals, static_cast<float>(i)}}});
    c->AddTransition({"", "attack", {C{"Attack", M::If, 0}}, std::nullopt, true});
    return c;
}

namespace {
std::vector<std::shared_ptr<engine::AudioClip>> Clips(const std::string& stem, int count) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // Clip names are numbered from 1: "ghost_step_" with a count of 4 tries ghost_step_1 to
    // ghost_step_4. One that does not load is left out, so the list can be shorter than `count`,
    // or empty.
    for (int i = 1; i <= count; ++i)
        if (auto clip = engine::AudioClip::Load(stem + std::to_string(i))) clips.push_back(clip);
    return clips;
}
}  // namespace

void GiveGhostGirlHerSounds(engine::GameObject& ghost, game::AI& ai) {
    // As many clips of each kind as before: her dice pick among them as they always did.
    ai.footSteps = Clips("ghost_step_", 4);
    ai.alertSnds = Clips("ghost_scream_", 3);
    ai.tauntSnds = Clips("ghost_taunt_", 3);
    auto& presence = ghost.AddComponent<game::GhostPresence>();
    presence.releaseSound = engine::AudioClip::Load("ghost_release");
    presence.nearSounds = Clips("ghost_breath_", 2);
    // Whispers join the breaths in one list, so up to four clips serve as near sounds.
    for (auto& whisper : Clips("ghost_whisper_", 2)) presence.nearSounds.push_back(whisper);
}

void BuildGhostGirlFigure(engine::GameObject& model) {
    model.AddComponent<engine::Animator>().SetController(GhostGirlController());
    auto& figure = model.AddComponent<engine::SkinnedMeshRenderer>();
    figure.model = "ghost_girl";
    figure.crossFade = 0.18f;  // a sudden run, but never a snap
    model.AddComponent<game::GhostGlow>();
}

}  // namespace content

namespace content {

namespace {

constexpr const char* kShowName = "GhostShow";

engine::CommandResult Show(const std::vector<std::string>& a) {
    char* end = nullptr;
    // A missing distance becomes NAN, so the test below fails before `end`, still null, is looked
    // at. `end` must stand at the terminator: "2.5" passes, "3m" is refused.
    const float metres = a.size() < 2 ? NAN : std::strtof(a[1].c_str(), &end);
    if (!std::isfinite(metres) || !end || *end != '\0' || metres < 0)
        return engine::CommandResult::Fail("'ghost show' takes a distance in metres >= 0");
    kit::Player* player = kit::Player::current();
    const kit::PlayerController* c =
        player ? player->gameObject().GetComponent<kit::PlayerController>() : nullptr;
    if (!c) return engine::CommandResult::Fail("there is no player in the scene");
    const std::string state = a.size() > 2 ? a[2] : "idle";
    // The name is looked up in a fresh controller before any figure is created or moved, so a
    // wrong state leaves the scene as it was.
    if (GhostGirlController()->FindState(state) < 0)
        return engine::CommandResult::Fail("the ghost girl has no state '" + state + "'");

    engine::GameObject* show = nullptr;
    // A figure from an earlier show is moved and replayed instead of a second one being added.
    for (engine::GameObject* o : engine::Automation::FindAll(kShowName)) show = o;
    if (!show) {
        show = &engine::CreateGameObject(kShowName);
        BuildGhostGirlFigure(*show);
    }
    engine::Vec3 ahead = c->viewForward();
    ahead.y = 0;
    // Looking straight up or down leaves almost no length once y is dropped, and normalising that
    // would divide by nearly zero; a fixed forward is used instead.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : engine::math::kForward;
    const engine::Vec3 feet = c->transform().position() + ahead * metres;
    show->transform().SetPosition(feet);
    show->transform().SetRotation(engine::math::LookRotation(-ahead));
    // Her states follow "AnimState"; the state asked for is set there and played from its start.
    engine::Animator* animator = show->GetComponent<engine::Animator>();
    const char* states[4] = {"idle", "walk", "run", "attack"};
    // The number has to agree with the state played below: if it stayed at 0 while run plays, the
    // transition to idle would hold and could take her out of it.
    for (int i = 0; i < 4; ++i)
        if (state == states[i]) animator->SetInteger("AnimState", i);
    animator->Play(state, 0);
    return engine::CommandResult::Ok();
}

}  // namespace

void RegisterGhostGirlAutomation() {
    // ghost show M [STATE] | ghost hide: a still figure of her, for screenshots.
    engine::Automation::RegisterCommand({
        .name = "ghost",
        .grammar =
            [](const engine::AutomationLine& l, std::string& error) {
                const auto& a = l.args;
                if (a.size() == 1 && a[0] == "hide") return true;
                if (a.empty() || a[0] != "show") {
                    error = "'ghost' takes show M [STATE] or hide";
                    return false;
                }
                // The arity test comes first, so a[1] is read only when it exists.
                return engine::grammar::Arity(l, 2, 3, error) &&
                       engine::grammar::Number(a[1], "distance", error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                // The words are tested again here, and the distance in Show, so the handler does
                // not rely on the grammar having run.
                if (!a.empty() && a[0] == "show") return Show(a);
                if (a.size() == 1 && a[0] == "hide") {
                    for (engine::GameObject* o : engine::Automation::FindAll(kShowName))
                        engine::Destroy(*o);
                    return engine::CommandResult::Ok();
                }
                return engine::CommandResult::Fail("'ghost' takes show M [STATE] or hide");
            },
    });
}

}  // namespace content
