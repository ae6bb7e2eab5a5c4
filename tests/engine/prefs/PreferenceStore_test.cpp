// The preferences store: typed values, persistence across opens, keys and values stored
// verbatim, a corrupt store moved aside, an unwritable data directory.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/prefs/PreferenceStore.h"
#include "support/EventCapture.h"
#include "support/TempDir.h"

// A device that refuses to rename: while set, renaming a file whose name ends with this text
// fails with an I/O error. Defined here, the test binary's rename() stands in front of the C
// library's for every caller (std::filesystem included).
std::string refuseRenameOf;
extern "C" int rename(const char* from, const char* to) {
    if (!refuseRenameOf.empty() && std::string_view(from).ends_with(refuseRenameOf)) {
        errno = EIO;
        return -1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files in `dir` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    support::TempDir dir;
    support::EventCapture capture;
};

TEST_F(PreferenceStoreTest, ValueIsReadBackOnlyAsTheTypeItWasWrittenWith) {
    // In memory and on disk (after reopening) alike.
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        const std::string where = onDisk ? dir.path() : "";
        {
            PreferenceStore p(where);
            p.SetInt("I", 7);
            p.SetFloat("F", 0.25f);
            p.SetString("S", "12");
            if (onDisk) p.Save();
            EXPECT_EQ(p.GetInt("I", -1), 7);
            EXPECT_EQ(p.GetFloat("I", -1), -1);
            EXPECT_EQ(p.GetString("I", "d"), "d");
            EXPECT_EQ(p.GetInt("F", -1), -1);
            EXPECT_EQ(p.GetString("F", "d"), "d");
            EXPECT_EQ(p.GetInt("S", -1), -1);  // "12" is text, not a number
            EXPECT_EQ(p.GetFloat("S", -1), -1);
        }
        if (!onDisk) continue;
        PreferenceStore again(where);
        EXPECT_EQ(again.GetInt("I", -1), 7);
        EXPECT_EQ(again.GetFloat("F", -1), 0.25f);
        EXPECT_EQ(again.GetString("S", "d"), "12");
        EXPECT_EQ(again.GetFloat("I", -1), -1);
        EXPECT_EQ(again.TypeOf("F"), "float");
        EXPECT_EQ(again.TypeOf("Missing"), std::nullopt);
    }
}

TEST_F(PreferenceStoreTest, RewritingAKeyWithAnotherTypeReplacesIt) {
    {
        PreferenceStore p(dir.path());
        p.SetInt("K", 3);
        p.CommitPending();
        p.SetString("K", "three");
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("K", -1), -1);
    EXPECT_EQ(again.GetString("K"), "three");
}

TEST_F(PreferenceStoreTest, ExtremeValuesRoundTripExactly) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float third = 1.0f / 3.0f;
    {
        PreferenceStore p(dir.path());
        p.SetInt("big", big);
        p.SetInt("small", small);
        p.SetFloat("tiny", tiny);
        p.SetFloat("third", third);
        p.SetString("empty", "");
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("big"), big);
    EXPECT_EQ(again.GetInt("small"), small);
    EXPECT_EQ(again.GetFloat("tiny"), tiny);
    EXPECT_EQ(again.GetFloat("third"), third);
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "d"), "");
}

TEST_F(PreferenceStoreTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    const std::vector<std::string> texts{
        "O'Brien",
        "say \"hi\"",
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "UnlockedCharacter10",
        "tab\tnew\nline",
        std::string("nul\0inside", 10),
        "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
    };
    {
        PreferenceStore p(dir.path());
        for (size_t i = 0; i < texts.size(); ++i) {
            p.SetString(texts[i], texts[i]);
            p.SetInt("n" + texts[i], static_cast<int32_t>(i));
        }
        p.Save();
    }
    PreferenceStore again(dir.path());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.GetString(texts[i], "absent"), texts[i]);
        EXPECT_EQ(again.GetInt("n" + texts[i], -1), static_cast<int32_t>(i));
    }
    EXPECT_FALSE(again.HasKey("x"));
}

TEST_F(PreferenceStoreTest, DeletionsPersist) {
    {
        PreferenceStore p(dir.path());
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.Save();
        p.DeleteKey("a");
    }
    {
        PreferenceStore p(dir.path());
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), 2);
        p.DeleteAll();
        p.SetInt("c", 3);  // after the wipe: kept
    }
    PreferenceStore p(dir.path());
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_EQ(p.GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, PendingWritesAreCommittedAtFrameEndAndOnClose) {
    PreferenceStore p(dir.path());
    p.SetInt("coins", 350);
    EXPECT_TRUE(p.hasPending());
    p.CommitPending();
    EXPECT_FALSE(p.hasPending());
    // A second connection sees what the first committed, without a Save.
    PreferenceStore reader(dir.path());
    EXPECT_EQ(reader.GetInt("coins"), 350);
}

// Corrupt stores: garbage where the database should be, and a database cut short.
struct Corruption {
    const char* name;
    void (*make)(const std::string& file);
};

void Garbage(const std::string& file) {
    WriteFile(file, std::string(3000, 'Z') + "not a store");
}

void Truncated(const std::string& file) {
    {
        PreferenceStore p(fs::path(file).parent_path().string());
        for (int i = 0; i < 400; ++i) p.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    ASSERT_GT(fs::file_size(file), 3 * 4096u);
    fs::resize_file(file, 4096 + 1000);
}

class CorruptStoreTest : public PreferenceStoreTest,
                         public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithItsSideFilesOnceWithOneWarningAndAFreshStoreStarts) {
    const std::string file = dir / "prefs.db";
    GetParam().make(file);
    WriteFile(file + "-wal", "stale wal");
    WriteFile(file + "-shm", "stale shm");
    const std::string original = ReadFile(file);

    {
        PreferenceStore p(dir.path());
        EXPECT_FALSE(p.inMemory());
        EXPECT_FALSE(p.HasKey("key1"));
        p.SetInt("fresh", 1);
    }
    ASSERT_EQ(capture.CountLogs("warning"), 1);
    EXPECT_EQ(capture.CountLogs("warning", {file, ".corrupt-"}), 1);

    // The old files are kept together under one new name, byte for byte.
    const auto aside = FilesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(ReadFile(dir / aside[0]), original);
    EXPECT_EQ(ReadFile(dir / aside[1]), "stale shm");
    EXPECT_EQ(ReadFile(dir / aside[2]), "stale wal");

    // The fresh store works and does not warn again.
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("fresh"), 1);
    EXPECT_EQ(capture.CountLogs("warning"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptStoreTest,
                         ::testing::Values(Corruption{"garbage", Garbage},
                                           Corruption{"truncated", Truncated}),
                         [](const auto& info) { return std::string(info.param.name); });

// A corrupt store that cannot be moved aside is left exactly as it was found (what had moved
// is put back, so no fresh store starts beside the old -wal), the message says so instead of
// "was moved", and the session runs on its values in memory.
TEST_F(PreferenceStoreTest, StoreThatCannotBeMovedAsideIsLeftAsItWasAndSaysSo) {
    for (const char* refused : {"prefs.db", "prefs.db-wal"}) {
        SCOPED_TRACE(refused);
        fs::remove_all(dir / "prefs.db");
        fs::remove_all(dir / "prefs.db-wal");
        capture.Clear();
        const std::string file = dir / "prefs.db";
        Garbage(file);
        WriteFile(file + "-wal", "stale wal");
        const std::string original = ReadFile(file);
        refuseRenameOf = refused;
        {
            PreferenceStore p(dir.path());
            refuseRenameOf.clear();
            EXPECT_TRUE(p.inMemory());
            p.SetInt("k", 5);
            EXPECT_EQ(p.GetInt("k"), 5);
        }
        refuseRenameOf.clear();
        EXPECT_EQ(ReadFile(file), original);
        EXPECT_EQ(ReadFile(file + "-wal"), "stale wal");
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
        EXPECT_EQ(capture.CountLogs("warning"), 0);  // no "was moved"
        ASSERT_EQ(capture.CountLogs("error"), 1);
        EXPECT_THAT(capture.LogMessages("error")[0],
                    ::testing::HasSubstr("could not be moved aside"));
    }
}

TEST_F(PreferenceStoreTest, StoreThatBreaksTwiceKeepsBothCopies) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(dir / "prefs.db", "garbage number " + std::to_string(i) + std::string(600, '!'));
        PreferenceStore p(dir.path());
    }
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.db.corrupt-").size(), 2u);
}

TEST_F(PreferenceStoreTest, UnwritableDataDirectoryGivesOneMessageNamingItAndRunsInMemory) {
    // A directory that cannot exist: its parent is a file (this holds for root too).
    WriteFile(dir / "file", "x");
    const std::string bad = dir / "file/data";
    PreferenceStore p(bad);
    EXPECT_TRUE(p.inMemory());
    p.SetInt("k", 5);  // still works for this run
    EXPECT_EQ(p.GetInt("k"), 5);
    p.Save();
    p.CommitPending();
    const auto errors = capture.LogMessages("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("'" + bad + "'"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("--data-dir"));
    EXPECT_EQ(capture.CountLogs("warning"), 0);
}

TEST_F(PreferenceStoreTest, StoreThatFailsToOpenForAnotherReasonIsLeftWhereItIs) {
    // A store that cannot be opened for a reason other than its content (locked, a failing
    // device; here: it is a directory) is an error for this run, never a reason to move the
    // player's data away.
    fs::create_directory(dir / "prefs.db");
    PreferenceStore p(dir.path());
    EXPECT_TRUE(p.inMemory());
    EXPECT_TRUE(fs::is_directory(dir / "prefs.db"));
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
    EXPECT_EQ(capture.CountLogs("error", {"prefs.db"}), 1);
}

}  // namespace
