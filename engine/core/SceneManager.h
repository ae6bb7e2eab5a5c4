#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Progress of an asynchronous scene load; done from the frame in which the scene was built.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

// Scenes by build index (0 splash, 1 main, 2 loader). A load takes effect at the end of the
// frame: every object not kept with DontDestroyOnLoad is disabled and destroyed, then the new
// scene's builder runs. An asynchronous load completes at the end of a later frame.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Index of the scene loaded last; -1 before the first load.
    static int activeSceneIndex();
    static std::string activeSceneName();
    static bool HasScene(int buildIndex);
    static void ClearRegistry();
};

}  // namespace engine
