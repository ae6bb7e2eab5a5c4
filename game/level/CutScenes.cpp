/*
 * Drives a level's scripted scenes: triggers that answer only to a collider with the right tag,
 * routines that run timed steps, a following camera and a typewriter for story lines. References
 * are looked up where they are used, and a missing one skips its step while the rest of the scene
 * goes on. A story line enters through setLine, which hands over to callTyper and then to the
 * PlayText routine.
 */
#include "game/level/CutScenes.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelManager.h"
#include "game/level/Doors.h"

namespace game {

namespace {

void SetBool(const engine::Ref<engine::GameObject>& o, const char* name, bool value) {
    if (engine::GameObject* obj = o.get())
        if (auto* a = obj->GetComponent<engine::Animator>()) a->SetBool(name, value);
}

}  // namespace

void FirstCutSceneEnd::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("CutScene")) return;
    SetBool(Mom, "MOMIdle", true);
    SetBool(Kid, "KidIdle", true);
}

void PictureCutScene::Fade() {
    if (engine::Image* fade = FadeImage.get()) {
        // wait() switches the image off between the two fades, so each fade has to switch it on
        // first.
        fade->gameObject().SetActive(true);
        fade->CrossFadeAlpha(0, 3);
    }
}

void PictureCutScene::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Fade();
    if (LevelManager* level = RunningLevel()) SetActive(level->DirectionalLight, true);
    SetActive(Camera, true);
    SetActive(Particles, false);
    ShowInLevelButtons(false);
    StartCoroutine("wait", wait());
}

// Counted from the player's entry: at 2 s the fade image goes off and the picture comes on, at 5 s
// the second fade starts and the mission begins.
engine::Routine PictureCutScene::wait() {
    co_await engine::WaitForSeconds(2);
    if (engine::Image* fade = FadeImage.get()) fade->gameObject().SetActive(false);
    SetActive(CutscenePicture, true);
    co_await engine::WaitForSeconds(3);
    Fade();
    ShowInLevelButtons(true);
    // Looked up again, since seconds have passed since OnTriggerEnter found it.
    LevelManager* level = RunningLevel();
    if (level) SetActive(level->Particles, true);
    SetActive(PictureMission1, true);
    if (level) {
        SetActive(level->DirectionalLight, false);
        if (!level->MissionsObjective.empty()) SetActive(level->MissionsObjective[0], true);
    }
    if (engine::GameObject* pc = PC.get()) engine::Destroy(pc);
}

void LastCutsceneCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("CutSceneCam")) return;
    DoorTweenScript* doors = DoorTweenScript::DIT.get();
    if (!doors) return;
    // A list shorter than two leaves gives a null here rather than an index past its end.
    SwingDoor(doors->Door.size() > 0 ? doors->Door[0].get() : nullptr, {0, -90, 180});
    SwingDoor(doors->Door.size() > 1 ? doors->Door[1].get() : nullptr, {0, -90, 0});
}

void CameraMove::Start() {
    StartCoroutine("Begin", Begin());
}

engine::Routine CameraMove::Begin() {
    co_await engine::WaitForSeconds(1.5);
    SetBool(Camera, "Move", true);
}

void CameraFollow::Start() {
    // Measured once; with nothing to follow yet, the offset stays as the field was set.
    if (engine::GameObject* f = followed.get())
        _cameraOffset = transform().position() - f->transform().position();
}

void CameraFollow::LateUpdate() {
    engine::GameObject* f = followed.get();
    if (!f) return;
    const engine::Vec3 target = f->transform().position() + _cameraOffset;
    // The share is taken per frame, not per second: at 0.5, about an eighth of the gap to a still
    // target is left after three frames.
    transform().SetPosition(
        engine::math::SlerpVector(transform().position(), target, SmoothFactor));
    if (LookAtPlayer) transform().LookAt(f->transform().position());
}

void UITextTypeWriter::Start() {
    if (engine::Text* t = storyLines.get()) t->SetText("");
}

void UITextTypeWriter::setLine(const std::string& temp) {
    // PlayText appends to whatever the label holds, so the old line must be cleared first.
    if (engine::Text* t = storyLines.get()) t->SetText("");
    line = temp;
    callTyper();
}

void UITextTypeWriter::callTyper() {
    // One line types at a time: a routine left typing an earlier line would mix its characters
    // into the new one.
    StopCoroutine("PlayText");
    StartCoroutine("PlayText", PlayText());
}

std::vector<std::string> UITextTypeWriter::Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The lead byte says how many bytes the character takes.
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 1 for ASCII and for a stray continuation byte. For C3 A9 the lead gives 2, A9
        // passes the check below, and both bytes go out as one entry.
        size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A truncated or malformed sequence is typed byte by byte rather than swallowed.
        for (size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

engine::Routine UITextTypeWriter::PlayText() {
    stringToChar = Characters(line);
    // Characters fall due every TypingSpeed seconds of game time; when frames are longer than
    // that, a frame types all that have fallen due, so a line takes its length in time at any
    // frame rate.
    double due = engine::Time::time();
    for (size_t i = 0; i < stringToChar.size(); ++i) {
        if (engine::Text* t = storyLines.get()) t->SetText(t->text() + stringToChar[i]);
        due += TypingSpeed;
        // With 0.025 s a character and frames of 0.1 s, about four characters are typed before due
        // passes the current time and the routine waits again.
        if (due > engine::Time::time()) co_await engine::WaitForSeconds(due - engine::Time::time());
    }
    co_await engine::WaitForSeconds(1);
}

}  // namespace game
