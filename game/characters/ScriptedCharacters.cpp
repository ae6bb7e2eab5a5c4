/*
 * Runs small scripted moments of a level: a kid walking to a point, the trigger that stops him,
 * the rescue of another kid, and a figure that follows the movement stick. The two triggers filter
 * by tag, switch scene objects at once and leave the delayed half to a coroutine. Objects owned by
 * the level, the session and the shell are looked up at the moment of use, and a step whose object
 * is absent is skipped.
 */
#include "game/characters/ScriptedCharacters.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/StartManager.h"

namespace game {

void CutSceneKidAI::Start() {
    _agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = _agent.get(); a && DestinationPoint)
        a->SetDestination(DestinationPoint->transform().position());
}

// Only a collider tagged CutScene sets this off, so the player can walk through without stopping
// the kid.
void StopAI::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("CutScene")) return;
    if (engine::GameObject* k = kid.get()) {
        if (auto* anim = k->GetComponent<engine::Animator>()) anim->SetBool("Stop", true);
        // With the agent off, navigation no longer moves the kid while the Stop animation takes
        // over.
        if (auto* agent = k->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    }
    if (LevelManager* level = RunningLevel()) SetActive(level->DirectionalLight, false);
    SetActive(Particles, true);
    StartCoroutine("waitforGrudge", waitforGrudge());
}

engine::Routine StopAI::waitforGrudge() {
    co_await engine::WaitForSeconds(5);
    SetActive(GrudgeGirl, true);
}

void KidBoyFree::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    LevelManager* level = RunningLevel();
    // A second entry during the rescue finds the notice gone; it only replays the fade.
    if (level && level->TaskCompleteOBJ.size() > 7)
        if (engine::GameObject* notice = level->TaskCompleteOBJ[7].get()) {
            notice->SetActive(true);
            engine::Destroy(notice, 0.2);
        }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowGameOverAd();
    if (level) {
        SetActive(level->KidBoySittingYell, false);
        // Objective 1 goes off here and objective 2 comes on in wait(), so neither shows during
        // the cut-scene.
        if (level->MissionsObjective.size() > 1) SetActive(level->MissionsObjective[1], false);
    }
    if (GameplayHandler* session = CurrentSession())
        if (engine::Image* fade = session->FadeImage.get()) {
            fade->gameObject().SetActive(true);
            // The image has to be active for the fade to be seen. The fade lasts 3 s and wait()
            // switches the image off after 5 s, so it is already clear by then.
            fade->CrossFadeAlpha(0, 3);
        }
    SetActive(CutScene, true);
    ShowInLevelButtons(false);
    StartCoroutine("wait", wait());
}

// The second half of the rescue. Session and level are fetched again after the pause, because
// either may have been replaced in those 5 s.
engine::Routine KidBoyFree::wait() {
    co_await engine::WaitForSeconds(5);
    if (GameplayHandler* session = CurrentSession())
        if (engine::Image* fade = session->FadeImage.get()) fade->gameObject().SetActive(false);
    if (StartManager* sm = StartManager::SM.get()) SetActive(sm->KidBoyP, true);
    ShowInLevelButtons(true);
    if (LevelManager* level = RunningLevel(); level && level->MissionsObjective.size() > 2)
        SetActive(level->MissionsObjective[2], true);
    if (engine::GameObject* scene = KidBoyYellingScene.get()) engine::Destroy(scene);
}

void BabiesWalk::Start() {
    _animator = gameObject().GetComponent<engine::Animator>();
}

void BabiesWalk::Update() {
    engine::Animator* a = _animator.get();
    if (!a) return;
    // The axis is compared with exactly 0, so even a slight push walks; any dead zone has to come
    // from the input side.
    a->Play(engine::Input::GetAxis("Joystick Move Y") == 0 ? "Idle" : "Walking 0");
}

}  // namespace game
