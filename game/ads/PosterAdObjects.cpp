/*
 * Fills the dialog's pictures from its poster and wires its two buttons, all in Start, so the
 * poster has to be assigned before Start runs. Both buttons end by destroying the whole dialog
 * object, which frees its place for a waiting poster.
 */
#include "game/ads/PosterAdObjects.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {
// The whole texture behind the sprite, not only the sprite's part of it.
void ShowWhole(const engine::Ref<engine::RawImage>& image, const engine::Sprite& sprite) {
    if (engine::RawImage* raw = image.get()) {
        raw->texture = sprite.texture;
        raw->uvRect = {0, 0, 1, 1};
    }
}
}  // namespace

void PosterAdObjects::Start() {
    ShowWhole(DialougImage, adsPosterObject.DialogueImage);
    ShowWhole(CrossButtonImage, adsPosterObject.CrossButtonImage);
    ShowWhole(LinkButtonImage, adsPosterObject.LinkButtonImage);
    engine::Ref<PosterAdObjects> self = this;
    if (engine::Button* cross = CrossButton.get())
        cross->onClick.Add([self] {
            if (PosterAdObjects* p = self.get()) engine::Destroy(p->gameObject());
        });
    if (engine::Button* link = GameLinkBtn.get())
        link->onClick.Add([self] {
            PosterAdObjects* p = self.get();
            if (!p) return;
            // The link is read from this object, so it is opened before the object is destroyed.
            engine::Platform::OpenURL(p->adsPosterObject.GameLink);
            engine::Destroy(p->gameObject());
        });
}

}  // namespace game
