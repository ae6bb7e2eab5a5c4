/*
 * Raises an image's fill in small steps and checks it with a routine that starts itself again
 * while armed. FillingAmountStatus(true) must come before StartFilling, or the first check ends
 * the watch.
 */
#include "game/menus/SimpleFillAmount_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void SimpleFillAmount_Handler::FillAmountAdder() {
    if (engine::Image* image = FillingImage.get())
        image->SetFillAmount(image->fillAmount() + 0.01f);
}

void SimpleFillAmount_Handler::FillingAmountStatus(bool temp) {
    disableFillAmount = temp;
}

void SimpleFillAmount_Handler::StartFilling() {
    StartCoroutine("FillingStatus", FillingStatus());
}

engine::Routine SimpleFillAmount_Handler::FillingStatus() {
    engine::Image* image = FillingImage.get();
    if (!image) co_return;
    if (image->fillAmount() > kCompleteAbove && disableFillAmount) {
        // Disarmed before the actions run, so the emptied gauge fails the test below and the watch
        // ends, unless an action arms it again.
        disableFillAmount = false;
        image->gameObject().SetActive(false);
        FillingComplete.Invoke();
        image->SetFillAmount(0);
        gameObject().SetActive(false);
    }
    // Exactly 0.95 neither completes nor keeps watching.
    if (image->fillAmount() < kCompleteAbove && disableFillAmount) {
        co_await engine::WaitForSeconds(kCheckSeconds);
        StartCoroutine("FillingStatus", FillingStatus());
    }
}

}  // namespace game
