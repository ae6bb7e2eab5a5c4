// The per-frame passes visit only the components whose class has the hook, in the order they
// were attached: however a class comes by its hook, it is called, and nothing else is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>* theLog = nullptr;
void Note(const engine::Component& c, const char* what) {
    theLog->push_back(c.name() + "." + what);
}

// The ways a class comes by a hook.
class Updates : public engine::Script {
  public:
    void Update() override { Note(*this, "Update"); }
};
class LateOnly : public engine::Script {
  public:
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};
class PrivateHooks : public engine::Script {
  private:
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
    void Update() override { Note(*this, "Update"); }
};
class InheritsUpdate : public Updates {};  // from its parent class, not its own
class BothAndMore : public Updates {
  public:
    void LateUpdate() override { Note(*this, "LateUpdate"); }
    void Update(int) {}  // an overload beside the hook
    using Updates::Update;
};
class NoHooks : public engine::Script {
  public:
    void Start() override { Note(*this, "Start"); }
};

class FrameHooksTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;
    FrameHooksTest() { theLog = &log; }
    ~FrameHooksTest() override { theLog = nullptr; }

    template <class T>
    T& Add(const char* name) {
        return engine::CreateGameObject(name).AddComponent<T>();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

TEST_F(FrameHooksTest, EachPassCallsEveryClassWithTheHookInAttachOrder) {
    Add<LateOnly>("a");
    Add<NoHooks>("b");
    Add<PrivateHooks>("c");
    Add<InheritsUpdate>("d");
    Add<BothAndMore>("e");
    Add<Updates>("f");
    RunFrames(1);  // 1/60 s: no fixed step is due yet
    EXPECT_THAT(Take(), ElementsAre("b.Start", "c.Update", "d.Update", "e.Update", "f.Update",
                                    "a.LateUpdate", "e.LateUpdate"));
    RunFrames(1);  // one fixed step
    EXPECT_THAT(Take(), ElementsAre("c.FixedUpdate", "c.Update", "d.Update", "e.Update", "f.Update",
                                    "a.LateUpdate", "e.LateUpdate"));
}

TEST_F(FrameHooksTest, TheListsFollowDestructionAndLaterAttachments) {
    auto& first = Add<Updates>("first");
    engine::GameObject& firstObject = first.gameObject();
    auto& second = engine::CreateGameObject("second");
    second.AddComponent<BothAndMore>();
    Add<Updates>("third");
    RunFrames(1);
    Take();
    engine::Destroy(second);
    engine::Destroy(&first);
    RunFrames(1);  // destroyed at the end of this frame
    Take();
    Add<LateOnly>("fourth");
    // A new component on an object whose other component went.
    firstObject.AddComponent<LateOnly>();
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("third.Update", "fourth.LateUpdate", "first.LateUpdate"));
}

TEST_F(FrameHooksTest, InactiveOrDisabledComponentsAreSkippedUntilTheyComeBack) {
    auto& a = Add<Updates>("a");
    auto& b = Add<Updates>("b");
    RunFrames(1);
    Take();
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    b.SetEnabled(true);
    a.gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update"));
}

}  // namespace
