#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace kit {
class Player;
}

namespace game {

class GameplayHandler;

// The level controller at the root of every level: runs the opening timeline (up to nine
// timed cut-scene segments, then the "Game Objective" popup and the start of play), starts
// mission two when the sixth picture hangs, and is the directory through which the level's
// scripts reach its doors, pop-ups, mission markers and the ghost girl.
class LevelManager : public engine::Script {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using Objects = std::vector<ObjectRef>;

    std::string PrimaryObjectives;
    std::vector<std::string> SecondaryObjectives;
    bool ContainsCutScene = true;  // cleared by the menu shell for a restarted level
    float CutScene0Delay = 0, CutScene1Delay = 0, CutScene2Delay = 0;  // seconds
    float CutScene3Delay = 0, CutScene4Delay = 0, CutScene5Delay = 0;
    float CutScene6Delay = 0, CutScene7Delay = 0, CutScene8Delay = 0;
    engine::ActionList OnCutSceneEndEvent0, OnCutSceneEndEvent1, OnCutSceneEndEvent2;
    engine::ActionList OnCutSceneEndEvent3, OnCutSceneEndEvent4, OnCutSceneEndEvent5;
    engine::ActionList OnCutSceneEndEvent6, OnCutSceneEndEvent7, OnCutSceneEndEvent8;
    engine::Ref<kit::Player> MyPlayer;  // set at the start of play
    ObjectRef PlayerSpawnPoint;
    Objects DestroyCutscenes;
    Objects WallPictures;     // 6: element i shown by picture trigger i + 1
    Objects PictureTriggers;  // 6: element i switched on by picking picture i + 1
    ObjectRef Particles;
    Objects GameMissions;  // element 0 destroyed when mission two starts
    ObjectRef Mission2StartCutScene;
    ObjectRef RoomKey;
    ObjectRef KidBoySittingYell;
    ObjectRef Cat;
    ObjectRef PictureCutScene;
    Objects MissionDoorCollider;  // the bedroom doors' blockers
    ObjectRef BedRoomColliderPopUp;
    ObjectRef MainEnteranceGateColliderPopUp;
    ObjectRef MainEnteranceGateCollider;
    Objects CutSceneDoors;
    Objects LSDoors;
    Objects Lights;
    ObjectRef DirectionalLight;
    ObjectRef GrudgeGirl;
    Objects MissionsObjective;  // 3 mission markers
    Objects Mission1Pictures;   // 6 collected-picture indicators
    ObjectRef RoomKeyPopUp;
    ObjectRef MainGatePopUp;
    Objects TaskCompleteOBJ;  // 9 short task-complete notices
    ObjectRef LevelAmbience;

    // Start of play: places the player and switches the level from its cut-scene set-up to its
    // playable set-up. Called by the opening timeline only.
    void GameStarter();
    // Shows the "Level Objective" popup with element `index` of SecondaryObjectives.
    void ShowSecondaryObjectives(int index);
    void LightsOn();
    void LightsOFF();

    int levelIndex = -1;  // which level this is, set when the session creates it

    void Start() override;
    void FixedUpdate() override;  // the picture-counter check
    // The automation event of the level going; a level that goes in the middle of its
    // mission-two cut-scene takes its six hung pictures with it.
    void OnDestroy() override;

    // The nine segment lengths and end events, in order.
    std::array<float, 9> CutSceneDelays() const;
    std::array<engine::ActionList*, 9> CutSceneEndEvents();

  private:
    engine::Routine OpeningTimeline();
    engine::Routine Cutscenecancel();
    void Fade();

    bool missionTwoStarted_ = false;   // the count has been at 6 since the last start
    bool missionTwoCutScene_ = false;  // Cutscenecancel has yet to reset the count
};

// The session that owns the running level, or null.
GameplayHandler* CurrentSession();
// The running level (the session's CurrentSpawnedLevel), or null.
LevelManager* RunningLevel();
// Shows or hides the in-level buttons together: the shell's on-screen controls, the session's
// pause button and its rewarded-ad button.
void ShowInLevelButtons(bool show);

}  // namespace game
