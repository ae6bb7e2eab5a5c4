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
#include <vector>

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

// Launches the real game with `args`, reads its event stream (standard output) until `marker`
// shows up, sends SIGTERM and collects the rest.
struct Terminated {
    int status = 0;
    std::string events;
    std::string errors;  // standard error
};

void TerminateWhenSeen(const support::TempDir& dir, const std::vector<std::string>& args,
                       const std::string& marker, Terminated& result) {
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
        std::vector<char*> argv{const_cast<char*>(HH_HOLLOWHOUSE_BIN)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(HH_HOLLOWHOUSE_BIN, argv.data());
        _exit(127);
    }
    close(out[1]);
    char buf[4096];
    while (result.events.find(marker) == std::string::npos) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "the game ended before " << marker << ": " << result.events;
        result.events.append(buf, static_cast<size_t>(n));
    }
    ASSERT_EQ(kill(child, SIGTERM), 0);
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        result.events.append(buf, static_cast<size_t>(n));
    close(out[0]);
    ASSERT_EQ(waitpid(child, &result.status, 0), child);
    std::ifstream err(dir / "stderr.txt");
    result.errors.assign(std::istreambuf_iterator<char>(err), {});
}

// The real game, terminated while it runs a long script.
TEST(DurabilityTest, SigtermEndsAScriptRunAsANormalExit) {
    support::TempDir dir;
    const std::string script = dir / "long.script";
    std::ofstream(script) << "prefs set Marker int 7\n"
                             "print prefs Marker\n"
                             "wait 100000000\n"
                             "print time\n";
    Terminated t;
    TerminateWhenSeen(dir,
                      {"--headless", "--seed", "1", "--data-dir", dir / "data", "--script", script},
                      "\"ev\":\"print\"", t);
    if (HasFatalFailure()) return;

    // It exited by itself (the signal did not kill it) and said why, without finishing the
    // script: the last print never ran.
    ASSERT_TRUE(WIFEXITED(t.status)) << "killed by signal " << WTERMSIG(t.status);
    EXPECT_EQ(WEXITSTATUS(t.status), 128 + SIGTERM);
    EXPECT_EQ(t.events.find("\"what\":\"time\""), std::string::npos);
    EXPECT_EQ(t.events.back(), '\n');  // the event stream was flushed whole
    EXPECT_NE(t.errors.find("signal 15"), std::string::npos) << t.errors;
    // The store was closed as on a normal exit: the write-ahead log is folded in and gone.
    EXPECT_FALSE(fs::exists(dir / "data/prefs.db-wal"));
    engine::PreferenceStore reopened(dir / "data");
    EXPECT_EQ(reopened.GetInt("Marker"), 7);
}

// The real game without a script, as a player runs it: SIGTERM ends the frame loop.
TEST(DurabilityTest, SigtermEndsThePlainGameLoopAsANormalExit) {
    support::TempDir dir;
    {
        engine::PreferenceStore before(dir / "data");
        before.SetInt("UnlockedLevel", 2);
    }
    Terminated t;
    TerminateWhenSeen(
        dir, {"--headless", "--seed", "1", "--data-dir", dir / "data", "--events", "/dev/stdout"},
        "\"ev\":\"scene\"", t);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WIFEXITED(t.status)) << "killed by signal " << WTERMSIG(t.status);
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
    EXPECT_FALSE(fs::exists(dir / "data/prefs.db-wal"));
    engine::PreferenceStore reopened(dir / "data");
    EXPECT_EQ(reopened.GetInt("UnlockedLevel"), 2);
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

namespace {

// A full disk in the middle of a checkpoint: some pages reach the main file, the rest do not,
// and the process then dies. The main file alone is now inconsistent, but together with its
// -wal the store is whole, so the next launch finds every value and moves nothing aside. The
// Save() that ran into the full disk says it failed rather than returning as if durable.
TEST(DurabilityTest, CheckpointCutShortByAFullDiskLosesNothing) {
    support::TempDir dir;
    RunThenKill([&] {
        support::EventCapture capture;
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
        auto* store = new engine::PreferenceStore(dir.path());
        store->SetInt("UnlockedLevel", 7);
        for (int i = 0; i < 120; ++i)
            store->SetString("Note" + std::to_string(i), std::string(1500, 'a' + i % 26));
        store->CommitPending();  // into the -wal, not yet synced
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 48 * 1024;  // the main file cannot grow past this
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = store->Save();
        const bool savedAgain = store->Save();
        if (saved || savedAgain) _exit(4);  // reported a durable write that was not
        if (capture.CountLogs("warning", {"prefs.db"}) != 1) _exit(5);  // said once
    });
    ASSERT_GT(fs::file_size(dir / "prefs.db-wal"), 48u * 1024u);

    support::EventCapture capture;
    engine::PreferenceStore reopened(dir.path());
    EXPECT_FALSE(reopened.inMemory());
    EXPECT_EQ(reopened.GetInt("UnlockedLevel"), 7);
    EXPECT_EQ(reopened.GetString("Note119"), std::string(1500, 'a' + 119 % 26));
    EXPECT_EQ(capture.CountLogs("warning"), 0);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

}  // namespace
