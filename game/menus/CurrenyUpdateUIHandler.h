#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A balance label: shows the wallet's balance at once when shown, then every 0.5 s.
class CurrenyUpdateUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Text> CurrencyText;

    void OnEnable() override;

  private:
    engine::Routine UpdateCurrencyUI();
};

}  // namespace game
