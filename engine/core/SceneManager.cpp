/*
 * Maps build indices to scene builders and passes load requests on to the current World. LoadScene
 * and LoadSceneAsync only check that the index is registered; BuildRegisteredScene looks the entry
 * up again and runs its builder. A scene must therefore be registered before it is requested and
 * still be registered when it is built.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct SceneEntry {
    std::string name;
    SceneManager::Builder builder;
};
std::map<int, SceneEntry>& Registry() {
    static std::map<int, SceneEntry> r;
    return r;
}
}  // namespace

bool BuildRegisteredScene(int buildIndex) {
    auto it = Registry().find(buildIndex);
    // False means that nothing was built: the index is unknown or its builder is empty.
    if (it == Registry().end() || !it->second.builder) return false;
    World& w = World::Current();
    // Every object of the scene wakes once the whole scene stands, as a template's do.
    w.BeginConstruction();
    try {
        // A std::exception is caught here so that EndConstruction below still closes the bracket.
        // The function then returns true, with whatever the builder made before it threw.
        it->second.builder();
    } catch (const std::exception& e) {
        Log::Error("Building scene " + std::to_string(buildIndex) + " failed: " + e.what());
    }
    w.EndConstruction();
    return true;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    Registry()[buildIndex] = {std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build");
        return;
    }
    World::Current().RequestSceneLoad(buildIndex, nullptr, 0);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build");
        // The caller gets a non-null operation even on failure; no request holds it, so isDone
        // stays false.
        return op;
    }
    World::Current().RequestSceneLoad(buildIndex, op, 1);
    return op;
}

int SceneManager::activeSceneIndex() {
    return World::HasCurrent() ? World::Current().activeSceneIndex() : -1;
}

std::string SceneManager::activeSceneName() {
    // Without a World the index is -1, which gives an empty name unless a scene was registered
    // under -1.
    auto it = Registry().find(activeSceneIndex());
    return it == Registry().end() ? std::string() : it->second.name;
}

bool SceneManager::HasScene(int buildIndex) {
    return Registry().contains(buildIndex);
}

void SceneManager::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
