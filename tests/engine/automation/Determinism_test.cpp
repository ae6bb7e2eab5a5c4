// Same seed, same inputs, same run: a small scene whose behaviours draw from the generator,
// schedule routines by it and log what they do gives the same event stream, line for line, on
// every launch; another seed gives another one.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

// Flickers on a random schedule, spawns sparks that destroy themselves after a random life.
class Flicker : public engine::Script {
  public:
    void Start() override { StartCoroutine("Flick", Flick()); }
    engine::Routine Flick() {
        for (int i = 0; i < 20; ++i) {
            co_await engine::WaitForSeconds(engine::Random::Range(0.05f, 0.4f));
            const int pick = engine::Random::Range(0, 3);
            engine::Log::Info(gameObject().name() + " flick " + std::to_string(pick));
            if (pick == 0) {
                auto& spark = engine::CreateGameObject("Spark", &transform());
                engine::Destroy(spark, engine::Random::Range(0.0f, 0.3f));
            }
            if (pick == 1) co_await engine::Run(Pause());
        }
    }
    engine::Routine Pause() {
        co_await engine::WaitUntil([] { return engine::Random::value() < 0.3f; });
        engine::Log::Info(gameObject().name() + " paused until " +
                          std::to_string(engine::Time::frameCount()));
    }
};

class DeterminismTest : public support::EngineFixture {
  protected:
    std::vector<std::string> Play(uint64_t seed) {
        config.seed = seed;
        Relaunch();
        ClearEvents();
        for (const char* name : {"Lamp1", "Lamp2", "Lamp3"})
            engine::CreateGameObject(name).AddComponent<Flicker>();
        RunSeconds(8);
        return events();
    }
};

TEST_F(DeterminismTest, SameSeedSameEventStreamOtherSeedAnother) {
    const auto first = Play(99);
    ASSERT_GT(first.size(), 40u);
    EXPECT_EQ(Play(99), first);
    EXPECT_NE(Play(100), first);
}

}  // namespace
