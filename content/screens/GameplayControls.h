#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The in-level on-screen controls under the gameplay screen's root: the object "gpButtons"
// (with TouchControlsUIHandler) that the menu shell hides for cut-scenes, holding the
// movement stick's area over the left half ("MoveStick"), the look area over the right half
// ("LookPad"), "UseBtn" (with "UseLabel"), "SprintBtn", "FlashlightBtn", "LeanLeftBtn",
// "LeanRightBtn", the first-house hints ("MoveHint", "LookHint", "UseHint") and "Crosshair".
// Laid out in canvas units from the screen's corners; every button is at least 96 units
// across (48 dp on a landscape phone) and keeps clear of the pause and video buttons above
// and the banner's strip along the bottom middle.
engine::GameObject& BuildOnScreenControls(engine::GameObject& screen);

// The hit feedback over the view ("DamageFeedbackUIHandler"): the red edge flash "HurtFlash"
// and the low-health vignette "LowHealthVignette", with the sting and heartbeat sounds.
void BuildHurtFeedback(engine::GameObject& screen);

}  // namespace content
