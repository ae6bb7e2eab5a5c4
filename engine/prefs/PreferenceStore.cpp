#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class Kind : int { Int = 0, Float = 1, String = 2 };
using Value = std::variant<int32_t, float, std::string>;

PreferenceStore* theInstance = nullptr;

Kind KindOf(const Value& v) {
    return static_cast<Kind>(v.index());
}

// A statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// Text of a column with its stored length: a value may hold any byte, NUL included.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;
    std::string path;
    bool memory = true;
    // Cache of everything stored; `pending` holds the keys written or deleted since the last
    // commit (a missing value means deleted).
    std::map<std::string, Value, std::less<>> cache;
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingDeleteAll = false;
    bool unsynced = false;  // NORMAL commits not yet made durable

    // Statements of the frame commit, prepared once: a commit runs every frame that wrote.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool commitFailed = false;  // a commit failed: pending writes wait for the next Save()

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** st : {&begin, &commit, &put, &del}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool Run(sqlite3_stmt*& st, const char* sql) {
        if (!st && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    bool OpenAt(const std::string& file) {
        sqlite3* handle = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            return false;
        }
        db = handle;
        return true;
    }

    // Opening fails either because the file is not a store this build can read (it is moved
    // aside) or because the device refused (locked by another run, I/O error, disk full): then
    // the file stays where it is, untouched, and this run keeps its preferences in memory.
    enum class OpenResult { Ok, Unreadable, Refused };
    std::string lastError;

    OpenResult Classify(sqlite3* handle) {
        const int rc = sqlite3_errcode(handle) & 0xff;
        lastError = sqlite3_errmsg(handle);
        const bool refused = rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_IOERR ||
                             rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_FULL ||
                             rc == SQLITE_PERM || rc == SQLITE_NOMEM || rc == SQLITE_AUTH;
        return refused ? OpenResult::Refused : OpenResult::Unreadable;
    }

    // Checks the store as SQLite will read it: the main file together with its -wal, read-only.
    // After a kill or a full disk in the middle of a checkpoint the main file alone is
    // inconsistent while the -wal still holds every page, so the main file on its own says
    // nothing. A read-only connection never checkpoints, rewrites or deletes the -wal, so a store
    // found unreadable can still be moved aside as it was found.
    OpenResult CheckWithJournal(const std::string& file) {
        std::error_code ec;
        if (!fs::exists(file, ec)) return OpenResult::Ok;
        // An -shm that is there is only read (readonly_shm): a stale one is then rebuilt in
        // memory, not on disk.
        std::string uri = "file:";
        for (const char c : file) {
            if (c == '%' || c == '?' || c == '#') {
                static const char* hex = "0123456789ABCDEF";
                uri += '%';
                uri += hex[static_cast<unsigned char>(c) >> 4];
                uri += hex[static_cast<unsigned char>(c) & 15];
            } else {
                uri += c;
            }
        }
        if (fs::exists(file + "-shm", ec)) uri += "?readonly_shm=1";
        sqlite3* handle = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        OpenResult result = OpenResult::Ok;
        if (sqlite3_open_v2(uri.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
            result = handle ? Classify(handle) : OpenResult::Refused;
        } else {
            sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(handle, 2000);
            if (!Healthy(handle)) result = Classify(handle);
        }
        sqlite3_close(handle);
        return result;
    }

    OpenResult Open(const std::string& file) {
        std::error_code ec;
        const bool fresh = !fs::exists(file, ec);
        if (const OpenResult r = CheckWithJournal(file); r != OpenResult::Ok) return r;
        if (!OpenAt(file)) {
            lastError = "cannot open the file";
            return OpenResult::Refused;
        }
        sqlite3_busy_timeout(db, 2000);  // another launch closing the store: give it a moment
        if (Healthy(db) && Prepare(fresh) && Load()) return OpenResult::Ok;
        const OpenResult r = Classify(db);
        Close();
        cache.clear();
        return r;
    }

    // A garbage file opens fine and fails on the first statement, so check it up front.
    static bool Healthy(sqlite3* handle) {
        Stmt check(handle, "PRAGMA quick_check");
        if (!check) return false;
        if (sqlite3_step(check.s) != SQLITE_ROW) return false;
        const unsigned char* text = sqlite3_column_text(check.s, 0);
        return text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }

    // A store made now holds nothing yet, so making it waits for no disk: were the device to
    // stop half-way, the next launch finds no store or an unreadable one (moved aside) and
    // starts afresh, having lost nothing. The first launch would otherwise wait on four syncs
    // of the file, its journal and the folder before its first frame.
    bool Prepare(bool fresh) {
        return (!fresh || Exec(db, "PRAGMA synchronous=OFF")) &&
               Exec(db, "PRAGMA journal_mode=WAL") &&
               Exec(db,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    " key TEXT PRIMARY KEY NOT NULL,"
                    " kind INTEGER NOT NULL,"
                    " value)") &&
               Exec(db, "PRAGMA synchronous=NORMAL");
    }

    bool Load() {
        Stmt q(db, "SELECT key, kind, value FROM prefs");
        if (!q) return false;
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            const std::string key = ColumnText(q.s, 0);
            switch (static_cast<Kind>(sqlite3_column_int(q.s, 1))) {
                case Kind::Int:
                    cache[key] = static_cast<int32_t>(sqlite3_column_int(q.s, 2));
                    break;
                case Kind::Float:
                    cache[key] = static_cast<float>(sqlite3_column_double(q.s, 2));
                    break;
                case Kind::String:
                    cache[key] = ColumnText(q.s, 2);
                    break;
                default:
                    break;  // a kind this build does not know: ignore the row
            }
        }
        return rc == SQLITE_DONE;
    }

    // Moves the store and its -wal and -shm aside under one new name. True when they all moved;
    // otherwise what did move is put back, so the store stays as it was found (a fresh main
    // file beside the old -wal would read the old pages), and `why` says what failed.
    bool MoveAside(const std::string& file, std::string& aside, std::string& why) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        std::error_code ec;
        const char* suffixes[] = {"", "-wal", "-shm"};
        // Never over an earlier copy: a store that breaks twice in a second keeps both.
        auto taken = [&](const std::string& name) {
            for (const char* suffix : suffixes)
                if (fs::exists(name + suffix, ec)) return true;
            return false;
        };
        aside = file + ".corrupt-" + std::to_string(stamp);
        for (int n = 2; taken(aside); ++n)
            aside = file + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
        std::vector<std::string> moved;
        for (const char* suffix : suffixes) {
            if (!fs::exists(file + suffix, ec)) continue;
            fs::rename(file + suffix, aside + suffix, ec);
            if (ec) {
                why = "'" + file + suffix + "' could not be renamed: " + ec.message();
                for (const std::string& s : moved) fs::rename(aside + s, file + s, ec);
                return false;
            }
            moved.push_back(suffix);
        }
        return true;
    }

    // Once per store and session: a commit the device refused (a full disk, an I/O error).
    bool warnedWriteFailed = false;
    void WarnWriteFailed(const std::string& why) {
        if (warnedWriteFailed) return;
        warnedWriteFailed = true;
        const int rc = db ? sqlite3_errcode(db) & 0xff : SQLITE_ERROR;
        Log::Warning("Preferences store '" + path + "': a write failed (" + why + ")" +
                     (rc == SQLITE_FULL ? ": the disk is full" : "") +
                     "; this session's values are kept in memory and written when the device "
                     "takes them again");
    }

    bool Commit(bool durable) {
        if (!db) {
            pending.clear();
            pendingDeleteAll = false;
            return true;
        }
        if (pending.empty() && !pendingDeleteAll) {
            if (durable && unsynced) {
                // Syncs the -wal and copies it into the main file. Until it has run to its end,
                // the frame commits are not known to be durable.
                const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL,
                                                         nullptr, nullptr);
                if (rc != SQLITE_OK) {
                    WarnWriteFailed(rc == SQLITE_BUSY ? "the store is busy"
                                                      : std::string(sqlite3_errmsg(db)));
                    return false;
                }
                unsynced = false;
            }
            return true;
        }
        // After a failure (disk full, store locked) frames stop retrying; Save() and the exit do.
        if (commitFailed && !durable) return false;
        bool ok = !durable || Exec(db, "PRAGMA synchronous=FULL");
        ok = ok && Run(begin, "BEGIN IMMEDIATE");
        if (ok && pendingDeleteAll) ok = Exec(db, "DELETE FROM prefs");
        if (ok && !put)
            ok = sqlite3_prepare_v2(db,
                                    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                                    "value = excluded.value",
                                    -1, &put, nullptr) == SQLITE_OK;
        if (ok && !del)
            ok = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) ==
                 SQLITE_OK;
        if (ok) {
            for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
                const std::string& key = it->first;
                if (!it->second) {
                    sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()),
                                      SQLITE_STATIC);
                    ok = sqlite3_step(del) == SQLITE_DONE;
                    sqlite3_reset(del);
                    continue;
                }
                const Value& v = *it->second;
                sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int(put, 2, static_cast<int>(KindOf(v)));
                if (const auto* i = std::get_if<int32_t>(&v)) sqlite3_bind_int(put, 3, *i);
                if (const auto* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 3, *f);
                if (const auto* str = std::get_if<std::string>(&v))
                    sqlite3_bind_text(put, 3, str->c_str(), static_cast<int>(str->size()),
                                      SQLITE_STATIC);
                ok = sqlite3_step(put) == SQLITE_DONE;
                sqlite3_reset(put);
            }
            if (put) sqlite3_clear_bindings(put);
            if (del) sqlite3_clear_bindings(del);
        }
        ok = ok && Run(commit, "COMMIT");
        if (!ok) {
            const std::string why = sqlite3_errmsg(db);
            WarnWriteFailed(why);
            Exec(db, "ROLLBACK");
        }
        if (durable) Exec(db, "PRAGMA synchronous=NORMAL");
        unsynced = ok ? !durable : unsynced;
        commitFailed = !ok;
        // What failed stays pending (and in the cache): the next Save() or the exit tries again.
        if (ok) {
            pending.clear();
            pendingDeleteAll = false;
        }
        return ok;
    }
};

PreferenceStore::PreferenceStore(const std::string& dataDir) : impl_(std::make_unique<Impl>()) {
    if (dataDir.empty()) return;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string file = (fs::path(dataDir) / "prefs.db").string();
    impl_->path = file;
    bool writable = !ec && fs::is_directory(dataDir, ec) && ::access(dataDir.c_str(), W_OK) == 0;
    std::string unwritable = dataDir;
    // A store file that cannot be written would open read-only and fail every commit.
    if (writable && fs::exists(file, ec) && ::access(file.c_str(), R_OK | W_OK) != 0) {
        writable = false;
        unwritable = file;
    }
    if (!writable) {
        Log::Error("Preferences cannot be saved: '" + unwritable +
                   "' cannot be written, so progress and settings will not be kept this run. "
                   "Choose another data directory with --data-dir.");
        return;
    }
    switch (impl_->Open(file)) {
        case Impl::OpenResult::Ok:
            break;
        case Impl::OpenResult::Unreadable: {
            std::string aside, why;
            if (!impl_->MoveAside(file, aside, why)) {
                Log::Error("Preferences store '" + file + "' is unreadable (" + impl_->lastError +
                           ") and could not be moved aside: " + why +
                           ". It is left as it is; progress and settings will not be kept this "
                           "run");
                return;
            }
            Log::Warning("Preferences store '" + file + "' was unreadable (" + impl_->lastError +
                         "); it was moved to '" + aside + "' and a fresh store was started");
            if (impl_->Open(file) == Impl::OpenResult::Ok) break;
            [[fallthrough]];
        }
        case Impl::OpenResult::Refused:
            Log::Error("Preferences store '" + file + "' cannot be opened (" + impl_->lastError +
                       "): progress and settings will not be kept this run");
            return;
    }
    impl_->memory = false;
}

PreferenceStore::~PreferenceStore() {
    impl_->Commit(true);
    if (theInstance == this) theInstance = nullptr;
}

PreferenceStore* PreferenceStore::instance() {
    return theInstance;
}
void PreferenceStore::SetInstance(PreferenceStore* store) {
    theInstance = store;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t def) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return impl_->cache.contains(key);
}

std::optional<std::string> PreferenceStore::TypeOf(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::nullopt;
    switch (KindOf(it->second)) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
    }
    return std::nullopt;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) keys.push_back(key);
    return keys;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    impl_->cache.insert_or_assign(std::string(key), Value(value));
    impl_->pending.insert_or_assign(std::string(key), Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    impl_->cache.insert_or_assign(std::string(key), Value(value));
    impl_->pending.insert_or_assign(std::string(key), Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->cache.insert_or_assign(std::string(key), Value(std::string(value)));
    impl_->pending.insert_or_assign(std::string(key), Value(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) impl_->cache.erase(it);
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    impl_->cache.clear();
    impl_->pending.clear();
    impl_->pendingDeleteAll = true;
}

bool PreferenceStore::Save() {
    return impl_->Commit(true);
}
void PreferenceStore::CommitPending() {
    impl_->Commit(false);
}
bool PreferenceStore::hasPending() const {
    return !impl_->pending.empty() || impl_->pendingDeleteAll;
}
bool PreferenceStore::inMemory() const {
    return impl_->memory;
}
const std::string& PreferenceStore::path() const {
    return impl_->path;
}

}  // namespace engine
