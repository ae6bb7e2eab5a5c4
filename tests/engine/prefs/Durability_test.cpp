// What survives a crash and a termination: real processes, really killed.
//  - a write flushed with Save() survives SIGKILL at any moment after Save returned;
//  - an unflushed write survives a process crash once the frame that made it has ended;
//  - SIGTERM to the game ends it as a normal exit would: everything is committed and the
//    store is closed cleanly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "support/EventCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` in a forked child, waits until the child reports that it is done, then kills it
// with SIGKILL while it sits idle, so that nothing after `work` (no destructor, no exit
// handler) can save anything.
void RunThenKill(const std::function<void()>& work) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        work();
        const char done = 'k';
        if (write(ready[1], &done, 1) != 1) _exit(3);
        for (;;) pause();  // wait for the kill
    }
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the child died before it was ready";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(DurabilityTest, SavedWriteSurvivesSigkill) {
    support::TempDir dir;
    support::EventCapture quiet;
    RunThenKill([&] {
        // Leaked on purpose: the store must not get a chance to commit on its way out.
        auto* store = new engine::PreferenceStore(dir.path());
        store->SetInt("UnlockedLevel", 4);
        store->SetFloat("SoundLevel", 0.5f);
        store->SetString("PostponeTime", "63800000000");
        store->Save();
    });
    engine::PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("UnlockedLevel"), 4);
    EXPECT_EQ(reopened.GetFloat("SoundLevel"), 0.5f);
    EXPECT_EQ(reopened.GetString("PostponeTime"), "63800000000");
}

TEST(DurabilityTest, UnflushedWriteOfAFinishedFrameSurvivesSigkill) {
    support::TempDir dir;
    support::EventCapture quiet;
    RunThenKill([&] {
        engine::EngineConfig config;
        config.dataDir = dir.path();
        auto* engine = new engine::Engine(config);
        engine->prefs().SetInt("TotalCoinsEarned", 350);  // the wallet writes without a flush
        engine->RunFrame();                               // the frame ends: committed
        engine->prefs().SetInt("TotalCoinsEarned", 400);  // this frame never ends
    });
    engine::PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("TotalCoinsEarned"), 350);
}

TEST(DurabilityTest, NormalEngineExitKeepsUnflushedWrites) {
    support::TempDir dir;
    support::EventCapture quiet;
    {
        engine::EngineConfig config;
        config.dataDir = dir.path();
        engine::Engine engine(config);
        engine.RunFrame();
        engine.prefs().SetInt("UnlockedCharacter3", 1);  // mid-frame, no flush
    }
    engine::PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("UnlockedCharacter3"), 1);
}

// The real game, terminated while it runs a long script.
TEST(DurabilityTest, SigtermEndsTheGameAsANormalExit) {
    support::TempDir dir;
    const std::string script = dir / "long.script";
    std::ofstream(script) << "prefs set Marker int 7\n"
                             "print prefs Marker\n"
                             "wait 100000000\n"
                             "print time\n";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string data = dir / "data";
        execl(HH_HOLLOWHOUSE_BIN, HH_HOLLOWHOUSE_BIN, "--headless", "--seed", "1", "--data-dir",
              data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Read events until the print shows the script is inside its long wait.
    std::string seen;
    char buf[4096];
    while (seen.find("\"ev\":\"print\"") == std::string::npos) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "the game ended before the wait: " << seen;
        seen.append(buf, static_cast<size_t>(n));
    }
    ASSERT_EQ(kill(child, SIGTERM), 0);
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // It exited by itself (the signal did not kill it) and said why, without finishing the
    // script: the last print never ran.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(seen.find("\"what\":\"time\""), std::string::npos);
    EXPECT_EQ(seen.back(), '\n');  // the event stream was flushed whole
    std::ifstream err(dir / "stderr.txt");
    const std::string errors(std::istreambuf_iterator<char>(err), {});
    EXPECT_NE(errors.find("signal 15"), std::string::npos) << errors;
    // The store was closed as on a normal exit: the write-ahead log is folded in and gone.
    EXPECT_FALSE(fs::exists(dir / "data/prefs.db-wal"));
    engine::PreferenceStore reopened(dir / "data");
    EXPECT_EQ(reopened.GetInt("Marker"), 7);
}

}  // namespace

namespace {

// A commit that the device refuses (here: the file size limit, as a full disk would) keeps its
// writes pending; frames stop retrying, and the next Save() stores them once the device takes
// writes again.
TEST(DurabilityTest, RefusedCommitKeepsItsWritesForTheNextSave) {
    support::TempDir dir;
    support::EventCapture quiet;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
        engine::PreferenceStore store(dir.path());
        store.SetInt("Small", 1);
        store.Save();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit unlimited = limit;
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.SetString("Big", std::string(256 * 1024, 'x'));
        store.CommitPending();  // refused: the log cannot grow
        const bool keptPending = store.hasPending();
        store.CommitPending();  // a frame does not retry
        setrlimit(RLIMIT_FSIZE, &unlimited);
        store.Save();
        _exit(keptPending && !store.hasPending() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    engine::PreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetString("Big").size(), 256u * 1024u);
    EXPECT_EQ(reopened.GetInt("Small"), 1);
}

}  // namespace
