/*
 * Takes a level from its opening into play, and later from mission one to mission two. Start
 * launches a timeline that either waits for loading or plays the timed segments, then shows the
 * objective and calls GameStarter. FixedUpdate polls the session's picture counter and at 6 sets
 * up the second mission's cut-scene, which Cutscenecancel ends after 5 seconds. The counter lives
 * on the session, so this code looks the session up again whenever it needs it and copes with
 * finding none.
 */
#include "game/gameplay/LevelManager.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"

namespace game {

namespace {

// A null reference is skipped, so a level may leave such fields unset.
void DestroyObject(const engine::Ref<engine::GameObject>& o) {
    if (engine::GameObject* obj = o.get()) engine::Destroy(obj);
}

void CreateDialoug(const std::string& heading, const std::string& message) {
    if (GameManager* gm = GameManager::gameManager.get()) gm->CreateDialoug(heading, message);
}

MenuHandler* Shell() {
    return MenuHandler::menuHandler.get();
}

}  // namespace

// The session is reached through the menu shell, so without a shell the result is null as well.
GameplayHandler* CurrentSession() {
    MenuHandler* shell = Shell();
    return shell ? shell->gameplayHandler.get() : nullptr;
}

LevelManager* RunningLevel() {
    GameplayHandler* session = CurrentSession();
    return session ? session->CurrentSpawnedLevel() : nullptr;
}

void ShowInLevelButtons(bool show) {
    if (MenuHandler* shell = Shell()) show ? shell->showButtons() : shell->hideButtons();
    if (GameplayHandler* session = CurrentSession()) {
        if (engine::Button* pause = session->PauseBtn.get()) pause->gameObject().SetActive(show);
        SetActive(session->RewardeAdBTN, show);
    }
}

// Entry k here and entry k of CutSceneEndEvents describe the same segment; OpeningTimeline depends
// on the two orders matching.
std::array<float, 9> LevelManager::CutSceneDelays() const {
    return {CutScene0Delay, CutScene1Delay, CutScene2Delay, CutScene3Delay, CutScene4Delay,
            CutScene5Delay, CutScene6Delay, CutScene7Delay, CutScene8Delay};
}

// The pointers lead into this object's own fields, so they are good only while the level lives.
std::array<engine::ActionList*, 9> LevelManager::CutSceneEndEvents() {
    return {&OnCutSceneEndEvent0, &OnCutSceneEndEvent1, &OnCutSceneEndEvent2,
            &OnCutSceneEndEvent3, &OnCutSceneEndEvent4, &OnCutSceneEndEvent5,
            &OnCutSceneEndEvent6, &OnCutSceneEndEvent7, &OnCutSceneEndEvent8};
}

void LevelManager::OnDestroy() {
    // The count lives on the screen so that pictures hung before a restart still count, but a
    // count of 6 whose mission two has begun would start mission two at once in the next
    // level; the routine that resets it ends with this one.
    if (missionTwoCutScene_)
        if (GameplayHandler* session = CurrentSession()) session->Counter = 0;
    // An index still at -1 was never set by a session, and such a level sends no event.
    if (levelIndex >= 0)
        engine::EventStream::Emit("level", {{"index", levelIndex}, {"action", "destroy"}});
}

void LevelManager::Start() {
    StartCoroutine("OpeningTimeline", OpeningTimeline());
}

// Fades the session's image to clear over 3 seconds. The image stays active afterwards, so the
// callers switch it off themselves.
void LevelManager::Fade() {
    GameplayHandler* session = CurrentSession();
    engine::Image* fade = session ? session->FadeImage.get() : nullptr;
    if (!fade) return;
    fade->gameObject().SetActive(true);
    fade->CrossFadeAlpha(0, 3);
}

engine::Routine LevelManager::OpeningTimeline() {
    if (!ContainsCutScene) {
        // A restarted level waits for its loading screen to go before it tells the objective.
        co_await engine::WaitUntil([] {
            GameManager* gm = GameManager::gameManager.get();
            // Without a GameManager, isInGameplay alone decides.
            return GameConstants::isInGameplay && !(gm && gm->isLoading);
        });
        CreateDialoug("Game Objective", PrimaryObjectives);
        GameStarter();
        co_return;
    }

    // With cut-scenes the loading screen is not waited for: the first segment runs under it.
    ShowInLevelButtons(false);
    const auto delays = CutSceneDelays();
    const auto events = CutSceneEndEvents();
    co_await engine::WaitForSeconds(delays[0]);
    GameplayHandler* session = CurrentSession();
    // Event k fires once delays 0 to k have passed: with delays of 2, 3 and 4 seconds the first
    // three events come at 2, 5 and 9 seconds. The ninth event is left to the code after the loop
    // because no delay follows it.
    for (size_t k = 0; k < 8; ++k) {
        // Read again after each wait, because the session may have gone in the meantime.
        session = CurrentSession();
        if (k >= 1 && session && session->FadeImage)
            session->FadeImage->gameObject().SetActive(false);
        Fade();
        events[k]->Invoke();
        co_await engine::WaitForSeconds(delays[k + 1]);
    }
    session = CurrentSession();
    if (session && session->FadeImage) session->FadeImage->gameObject().SetActive(false);
    Fade();
    events[8]->Invoke();
    CreateDialoug("Game Objective", PrimaryObjectives);
    session = CurrentSession();
    if (session && session->FadeImage) session->FadeImage->gameObject().SetActive(false);
    // Also brings back the buttons that were hidden before the first segment.
    GameStarter();
}

void LevelManager::GameStarter() {
    // Without a StartManager, MyPlayer becomes null and nobody is moved, but the rest of the
    // set-up still runs.
    StartManager* sm = StartManager::SM.get();
    MyPlayer = sm ? sm->Player : engine::Ref<kit::Player>();
    if (kit::Player* player = MyPlayer.get(); player && PlayerSpawnPoint)
        player->transform().SetPosition(PlayerSpawnPoint->transform().position());

    ShowInLevelButtons(true);
    LightsOn();
    SetActive(DirectionalLight, false);
    SetActive(Cat, true);
    SetActive(PictureCutScene, true);
    SetActive(LevelAmbience, true);
    // The opening's objects are destroyed, not hidden, so this switch cannot be undone within the
    // same level. The LSDoors are switched on once the cut-scene doors have been given up.
    for (const auto& o : DestroyCutscenes) DestroyObject(o);
    for (const auto& o : CutSceneDoors) DestroyObject(o);
    for (const auto& o : LSDoors) SetActive(o, true);
    for (const auto& o : MissionDoorCollider) SetActive(o, true);
    SetActive(BedRoomColliderPopUp, true);
}

void LevelManager::ShowSecondaryObjectives(int index) {
    // With 3 objectives, indexes 0 to 2 are shown, while -1 and 3 only log a warning.
    if (index < 0 || index >= static_cast<int>(SecondaryObjectives.size())) {
        engine::Log::Warning("LevelManager: no secondary objective " + std::to_string(index));
        return;
    }
    CreateDialoug("Level Objective", SecondaryObjectives[static_cast<size_t>(index)]);
}

void LevelManager::LightsOn() {
    for (const auto& l : Lights) SetActive(l, true);
}

void LevelManager::LightsOFF() {
    for (const auto& l : Lights) SetActive(l, false);
}

void LevelManager::FixedUpdate() {
    GameplayHandler* session = CurrentSession();
    if (!session) return;
    // Runs once each time the count becomes 6; the routine resets it 5 s later.
    if (session->Counter != 6) {
        // Any count other than 6 re-arms the start, so a later return to 6 can trigger it again.
        missionTwoStarted_ = false;
        return;
    }
    // The count stays at 6 while the cut-scene runs; without this test every physics step would
    // start it afresh.
    if (missionTwoStarted_) return;
    missionTwoStarted_ = true;

    if (!GameMissions.empty()) DestroyObject(GameMissions[0]);
    SetActive(RoomKey, true);
    if (!MissionsObjective.empty()) SetActive(MissionsObjective[0], false);
    Fade();
    ShowInLevelButtons(false);
    SetActive(Mission2StartCutScene, true);
    missionTwoCutScene_ = true;
    StartCoroutine("Cutscenecancel", Cutscenecancel());
}

// Second half of the change that FixedUpdate began: takes the cut-scene away, shows the second
// mission marker, returns the buttons and switches GrudgeGirl on.
engine::Routine LevelManager::Cutscenecancel() {
    co_await engine::WaitForSeconds(5);
    SetActive(Mission2StartCutScene, false);
    // Looked up only after the wait, so a session that went during those 5 seconds is seen as
    // null.
    GameplayHandler* session = CurrentSession();
    if (session && session->FadeImage) session->FadeImage->gameObject().SetActive(false);
    if (MissionsObjective.size() > 1) SetActive(MissionsObjective[1], true);
    ShowInLevelButtons(true);
    SetActive(GrudgeGirl, true);
    if (!TaskCompleteOBJ.empty())
        if (engine::GameObject* notice = TaskCompleteOBJ[0].get()) engine::Destroy(notice, 0.2);
    // Leaving 6 lets FixedUpdate re-arm on its next step.
    if (session) session->Counter = 0;
    missionTwoCutScene_ = false;
}

}  // namespace game
