// The class-wide lists of living components (cameras, lights, canvases, mesh renderers) hold
// exactly what lives: they need no reset, because an engine's world takes its components, and
// so their places in the lists, with it.

#include <gtest/gtest.h>

#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"

namespace content {
namespace {

class LivingInstancesTest : public support::EngineFixture {};

TEST_F(LivingInstancesTest, NoneOutlivesTheEngineWhoseHouseMadeThem) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(9), plan, issues));
    engine::Instantiate(*BuildLevelTemplate(plan, "Level10"));
    RunFrames(2);
    EXPECT_FALSE(engine::Camera::all().empty());
    EXPECT_FALSE(engine::Light::all().empty());
    EXPECT_FALSE(engine::MeshRenderer::all().empty());
    EXPECT_FALSE(engine::SkinnedMeshRenderer::all().empty());
    EXPECT_FALSE(engine::Canvas::all().empty());

    Relaunch();
    EXPECT_TRUE(engine::Camera::all().empty());
    EXPECT_TRUE(engine::Light::all().empty());
    EXPECT_TRUE(engine::MeshRenderer::all().empty());
    EXPECT_TRUE(engine::SkinnedMeshRenderer::all().empty());
    EXPECT_TRUE(engine::Canvas::all().empty());
    EXPECT_EQ(engine::AudioListener::current(), nullptr);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

}  // namespace
}  // namespace content
