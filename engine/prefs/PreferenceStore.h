#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's only persistent storage: 32-bit ints, 32-bit floats and strings under string
// keys, in an SQLite database in the data directory.
//
// Promises:
// - A value is read back only as the type it was written with; any other type reads as the
//   caller's default.
// - Reads come from an in-memory cache; writes go to the cache at once and are committed at
//   the end of the frame that made them (WAL, synchronous=NORMAL): a process crash loses at
//   most the current frame's writes.
// - Save() commits what is pending with synchronous=FULL: once it returns true, the writes
//   survive the process being killed and the machine losing power.
// - A normal exit, SIGTERM and the application being sent to the background commit too.
// - A write the device refuses (a full disk) is said once; the values stay in memory and
//   pending, and later commits try again.
// - A store is judged with its -wal, as SQLite reads it. One that is corrupt or not a database
//   is moved aside (kept, with its -wal and -shm files) with one warning, and a fresh store is
//   started; if it cannot be moved, it is left as it is and the run keeps its values in memory.
// - A data directory that cannot be written gives one clear message naming the path; the game
//   then runs on an in-memory store and keeps nothing.
// Keys and values are always bound as SQL parameters.
class PreferenceStore {
  public:
    // Opens (or creates) "prefs.db" in `dataDir`; an empty dir means in memory.
    explicit PreferenceStore(const std::string& dataDir);
    ~PreferenceStore();  // commits pending writes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store the game uses; null before the engine opened it.
    static PreferenceStore* instance();
    static void SetInstance(PreferenceStore* store);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // The kind of a stored key, if any: "int", "float" or "string".
    std::optional<std::string> TypeOf(std::string_view key) const;
    // Every stored key, in order.
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits pending writes durably (synchronous=FULL). True once they are durable; false,
    // with one warning for the session, when the device refused (a full disk): the values stay
    // in memory and pending, and the next Save() or the exit tries again.
    bool Save();
    // Commits pending writes (synchronous=NORMAL); the engine calls it at the end of a frame.
    void CommitPending();
    bool hasPending() const;

    // True when the store lives in memory only (no data directory, or it could not be written).
    bool inMemory() const;
    const std::string& path() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
