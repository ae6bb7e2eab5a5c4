#include "game/rating/RateBoxUI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rating/RateBox.h"

namespace game {

std::shared_ptr<const engine::AnimatorController> RateBoxUI::ClosingController(float closeSeconds) {
    auto c = std::make_shared<engine::AnimatorController>("RateBoxUI");
    c->AddParameter("Hide", engine::AnimatorParameterType::Trigger);
    c->AddState({.name = "Open", .length = 0, .loop = false});
    c->AddState({.name = "Close",
                 .length = closeSeconds,
                 .loop = false,
                 .events = {{.normalizedTime = 1, .function = "Die"}}});
    c->AddTransition({.from = "Open", .to = "Close", .conditions = {{.parameter = "Hide"}}});
    return c;
}

void RateBoxUI::Awake() {
    const engine::Ref<RateBoxUI> self = this;
    auto bind = [self](const engine::Ref<engine::Button>& button, void (RateBoxUI::*action)()) {
        if (engine::Button* b = button.get())
            b->onClick.Add([self, action] {
                if (RateBoxUI* ui = self.get()) (ui->*action)();
            });
    };
    bind(RateButton, &RateBoxUI::Rate);
    bind(LaterButton, &RateBoxUI::Later);
    bind(OptOutButton, &RateBoxUI::OptOut);
    for (int i = 0; i < static_cast<int>(StarImages.size()); ++i) {
        engine::Image* star = StarImages[static_cast<size_t>(i)].get();
        if (!star) continue;
        if (auto* b = star->gameObject().GetComponent<engine::Button>())
            b->onClick.Add([self, i] {
                if (RateBoxUI* ui = self.get()) ui->Stars(i + 1);
            });
    }
    if (engine::Animator* a = Animator.get())
        a->BindEvent("Die", [self] {
            if (RateBoxUI* ui = self.get()) ui->Die();
        });
}

void RateBoxUI::SetUIText(const std::string& title, const std::string& message,
                          const std::string& optOut, const std::string& later,
                          const std::string& rate) {
    if (engine::Text* t = TitleText.get()) t->SetText(title);
    if (engine::Text* t = MessageText.get()) t->SetText(message);
    if (engine::Text* t = OptOutText.get()) t->SetText(optOut);
    if (engine::Text* t = LaterText.get()) t->SetText(later);
    if (engine::Text* t = RateText.get()) t->SetText(rate);
    if (engine::Button* b = RateButton.get()) b->SetInteractable(false);  // until a star
    if (engine::Button* b = OptOutButton.get()) b->gameObject().SetActive(!optOut.empty());
    if (engine::Button* b = LaterButton.get()) b->gameObject().SetActive(!later.empty());
}

void RateBoxUI::Stars(int _rating) {
    rating = _rating;
    if (engine::Button* b = RateButton.get()) b->SetInteractable(_rating >= 1);
    for (int i = 0; i < static_cast<int>(StarImages.size()); ++i)
        if (engine::Image* star = StarImages[static_cast<size_t>(i)].get())
            star->color = i < _rating ? FilledColor : EmptyColor;
}

bool RateBoxUI::BeginClosing() {
    // A second press during the closing animation would answer twice (two store pages).
    if (closing_) return false;
    closing_ = true;
    if (engine::Animator* a = Animator.get())
        a->SetTrigger("Hide");
    else
        Die();  // no closing animation to wait for
    return true;
}

void RateBoxUI::Rate() {
    if (BeginClosing()) RateBox::Rate(rating);
}

void RateBoxUI::Later() {
    if (BeginClosing()) RateBox::Later();
}

void RateBoxUI::OptOut() {
    if (BeginClosing()) RateBox::OptOut();
}

void RateBoxUI::Die() {
    engine::Destroy(gameObject());
}

void RateBoxUI::LateUpdate() {
    // The closing animation's look: the dialog shrinks away over the state's length.
    engine::Animator* a = Animator.get();
    if (!a || !a->IsInState("Close") || transform().childCount() == 0) return;
    const float left = 1.0f - std::min(1.0f, a->normalizedTime());
    transform().children().front()->SetLocalScale({left, left, 0});
}

}  // namespace game
