/*
 * Stores integer prefs by string key in a SQLite file and keeps the game going when that file
 * cannot be used. The public calls lock one mutex around a single shared Store. Opening first
 * tries the file for writing; a damaged or foreign file is renamed and a fresh one started, a file
 * that cannot be written is opened for reading, and failing that an in-memory store takes over.
 * Open has to come before the first read or write, or the values land in such an in-memory store.
 * The internal helpers never take the mutex themselves.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
// While another connection holds a lock, SQLite keeps retrying for about this long before the call
// fails as busy, so a prefs call can stall the caller for some two seconds.
constexpr int kBusyTimeoutMs = 2000;

// sqlite3_close_v2 puts off the real close while statements are still open, where sqlite3_close
// would refuse.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement however the caller leaves, so it never holds a read lock.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // Clearing the bindings as well as resetting lets go of the copied key and keeps it out of the
    // statement's next use.
    ~StmtUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // A copy would reset the same statement a second time, perhaps in the middle of another use.
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

enum class OpenOutcome {
    Ok,
    Unusable, // the file itself is bad: move it aside and start afresh
    Failed,   // something around the file is wrong (busy, disk full...): leave the file alone
};

// A default-made result means success, which is why the successful paths end in an empty return.
struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string reason;
};

// Sorts by the low byte, which is the primary result code; higher bits only refine it.
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT. Call it before using db again,
// because sqlite3_errmsg describes the latest call.
OpenResult FromSqlite(sqlite3* db, int rc, const std::string& doing) {
    std::string reason = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
    // Permissions (cannot open, read-only) are not damage: such a file is never moved aside.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return {OpenOutcome::Unusable, reason};
    default: return {OpenOutcome::Failed, reason};
    }
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string ToLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// SQLite reports integrity problems over several lines; keep the log line whole.
std::string OneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    if (text.starts_with(banner)) text.erase(0, banner.size());
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// A NULL column gives an empty string, and text with a NUL inside ends there. The copy is needed
// because SQLite's pointer does not outlive the next step or reset.
std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Checked before SQLite sees the file, so a foreign file (and any -wal beside it)
// is moved aside exactly as it was found.
std::optional<std::string> BadHeader(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec || size == 0) return std::nullopt; // an empty file is a valid empty database
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt; // let SQLite report why it cannot be read
    char header[16] = {};
    in.read(header, sizeof header);
    static const char kMagic[16] = "SQLite format 3"; // includes the trailing NUL
    // A file shorter than 16 bytes fails through gcount, before its contents matter.
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)
        return std::string("not a SQLite database (bad file header)");
    return std::nullopt;
}

// Eight date digits, T, six time digits and Z make 16 characters, well within the buffer. There is
// no colon, so the stamp can be part of a file name. gmtime_r fills our own tm instead of a shared
// one.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// One connection with its prepared statements. Reads and writes are valid only after Open has
// returned Ok; callers discard a Store whose Open failed. In read-only mode set_ stays empty, so
// SetInt has to return before touching it. There is no lock in here: the callers hold the one in
// PrefsState.
class Store {
public:
    // path is a file path, or ":memory:". Read-only: an existing file whose values are
    // kept for the run while writes are refused (no write access, a full disk).
    OpenResult Open(const std::string& path, bool readOnly = false) {
        path_ = path;
        memory_ = path == ":memory:";
        readOnly_ = readOnly;
        if (!memory_) {
            if (auto bad = BadHeader(path)) return {OpenOutcome::Unusable, *bad};
        }

        sqlite3* raw = nullptr;
        int rc = readOnly ? OpenReadOnly(path, raw)
                          : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands back a handle even when opening fails. Taking ownership before
        // looking at rc gets it closed and lets FromSqlite read its message.
        db_.reset(raw);
        if (rc != SQLITE_OK) return FromSqlite(raw, rc, "cannot open");
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        // SQLite quietly falls back to read access on a write-protected file and still reports
        // success, so it has to be asked. Failed rather than Unusable keeps the file in place and
        // leads the caller to a read-only attempt.
        if (!readOnly && sqlite3_db_readonly(db_.get(), "main") == 1)
            return {OpenOutcome::Failed, "the file is not writable"};

        // First read: also replays a WAL left by a killed process.
        std::string check;
        // The argument 1 stops the check at the first problem, which is enough to reject the file.
        if (auto r = QueryText("PRAGMA integrity_check(1)", check); r.outcome != OpenOutcome::Ok) return r;
        if (check != "ok") return {OpenOutcome::Unusable, "integrity check failed: " + OneLine(check)};

        // Still read-only so far: a file we reject is moved aside exactly as found.
        bool haveTable = false;
        if (auto r = CheckTable(haveTable); r.outcome != OpenOutcome::Ok) return r;
        if (readOnly) {
            // The table cannot be created without write access, so this fails and the caller ends
            // up with an in-memory store.
            if (!haveTable) return {OpenOutcome::Failed, "the file holds no prefs yet"};
            if (auto r = Prepare("SELECT value FROM prefs WHERE key = ?1", get_); r.outcome != OpenOutcome::Ok) return r;
            return Prepare("SELECT 1 FROM prefs WHERE key = ?1", has_);
        }

        if (!memory_) {
            std::string mode;
            if (auto r = QueryText("PRAGMA journal_mode=WAL", mode); r.outcome != OpenOutcome::Ok) return r;
            if (ToLower(mode) != "wal") return {OpenOutcome::Failed, "cannot switch to WAL journal (got '" + mode + "')"};
        }
        // WAL + FULL syncs the log on every commit: survives a killed process and a power cut.
        if (auto r = Exec("PRAGMA synchronous=FULL"); r.outcome != OpenOutcome::Ok) return r;

        if (!haveTable) {
            if (auto r = Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
                r.outcome != OpenOutcome::Ok)
                return r;
        }

        // Prepared after the table exists, since SQLite cannot compile a statement that names a
        // missing table.
        if (auto r = Prepare("SELECT value FROM prefs WHERE key = ?1", get_); r.outcome != OpenOutcome::Ok) return r;
        if (auto r = Prepare("SELECT 1 FROM prefs WHERE key = ?1", has_); r.outcome != OpenOutcome::Ok) return r;
        // One statement both adds and changes a key, so no lookup is needed first and a key never
        // has two rows.
        if (auto r = Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             set_);
            r.outcome != OpenOutcome::Ok)
            return r;
        return {};
    }

    bool InMemory() const { return memory_; }
    const std::string& Path() const { return path_; }

    // A missing key, a failed read and a value that does not fit all give the default; the last
    // two are told apart only in the log.
    int GetInt(const std::string& key, int defaultValue) {
        StmtUse use(get_.get());
        BindKey(use.Get(), key);
        int rc = sqlite3_step(use.Get());
        if (rc == SQLITE_DONE) return defaultValue;
        if (rc != SQLITE_ROW) {
            Log::Error("Prefs: reading '" + key + "' from " + Where() + " failed: " + sqlite3_errmsg(db_.get()));
            return defaultValue;
        }
        int type = sqlite3_column_type(use.Get(), 0);
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(use.Get(), 0);
            // SQLite integers have up to 64 bits: a stored 3000000000 is above INT_MAX,
            // 2147483647, and falls through to the warning instead of being cut down.
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        }
        // Only a hand-edited file gets here. Say so once per key, not every frame.
        if (warnedKeys_.insert(key).second) {
            std::string text = ColumnText(use.Get(), 0);
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            std::string shown = type == SQLITE_BLOB ? "a blob" : "'" + text + "'";
            Log::Warning("Prefs: value of '" + key + "' in " + Where() + " is " + shown +
                         ", not a 32-bit integer; using the default " + std::to_string(defaultValue));
        }
        return defaultValue;
    }

    void SetInt(const std::string& key, int value) {
        // The change is dropped, not kept in memory, so GetInt goes on returning what the file
        // holds. One warning stands for the rest of the run.
        if (readOnly_) {
            if (!warnedReadOnly_)
                Log::Warning("Prefs: " + path_ + " can only be read this run; '" + key +
                             "' and later changes are not saved");
            warnedReadOnly_ = true;
            return;
        }
        StmtUse use(set_.get());
        BindKey(use.Get(), key);
        sqlite3_bind_int64(use.Get(), 2, value);
        // No transaction is opened around this, so each successful call commits by itself.
        int rc = sqlite3_step(use.Get());
        if (rc != SQLITE_DONE) {
            Log::Error("Prefs: saving '" + key + "' = " + std::to_string(value) + " to " + Where() +
                       " failed: " + sqlite3_errmsg(db_.get()));
            return;
        }
        // The stored value is a proper integer now; if it turns bad again, a new warning is due.
        warnedKeys_.erase(key);
    }

    // Looks for the row and not at its value, so it is also true for a key whose value GetInt
    // rejects. A failed lookup is logged and counts as absent.
    bool HasKey(const std::string& key) {
        StmtUse use(has_.get());
        BindKey(use.Get(), key);
        int rc = sqlite3_step(use.Get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Log::Error("Prefs: looking up '" + key + "' in " + Where() + " failed: " + sqlite3_errmsg(db_.get()));
        return rc == SQLITE_ROW;
    }

    bool ReadOnly() const { return readOnly_; }

    void DeleteAll() {
        if (readOnly_) return;
        if (Exec("DELETE FROM prefs").outcome != OpenOutcome::Ok)
            Log::Error("Prefs: clearing " + Where() + " failed: " + sqlite3_errmsg(db_.get()));
        // Cleared even when the delete failed, so a bad value that is still there gets reported
        // once more.
        warnedKeys_.clear();
    }

private:
    std::string Where() const { return memory_ ? "the in-memory store" : path_; }

    // Plainly first; in a folder we cannot write, SQLite cannot add the WAL index beside the
    // file, so it is then read as an immutable snapshot.
    static int OpenReadOnly(const std::string& path, sqlite3*& raw) {
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // Opening alone does not read the file; this small query shows whether its contents can
        // really be reached.
        if (rc == SQLITE_OK && sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
            return rc;
        // The first handle has to be closed before raw is used again, or it would leak.
        sqlite3_close_v2(raw);
        raw = nullptr;
        std::string uri = "file:";
        for (char c : path) {
            // These characters have a meaning of their own in a URI. '#' is 0x23, so "a#b" becomes
            // "a%23b"; hex holds those three characters and the closing NUL.
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        // Tells SQLite the file will not change, so it takes no locks and does not watch for
        // changes. That is why this comes second, after the plain open.
        uri += "?immutable=1";
        return sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }

    // The length is passed, so a NUL inside the key does not cut it short. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the binding does not depend on the caller's string. The key is
    // parameter 1 in all three cached statements.
    static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    OpenResult Prepare(const char* sql, StmtPtr& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // On failure raw is null, so out ends up empty and an older statement in it is finalized.
        out.reset(raw);
        if (rc != SQLITE_OK) return FromSqlite(db_.get(), rc, std::string("cannot prepare '") + sql + "'");
        return {};
    }

    OpenResult Exec(const char* sql) {
        int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return FromSqlite(db_.get(), rc, sql);
        return {};
    }

    // Runs sql and returns the first column of its first row.
    OpenResult QueryText(const char* sql, std::string& out) {
        StmtPtr stmt;
        if (auto r = Prepare(sql, stmt); r.outcome != OpenOutcome::Ok) return r;
        int rc = sqlite3_step(stmt.get());
        // Without a row, out stays as the caller made it. Callers pass a new string, which then
        // matches none of the "ok", "wal" or "0" they expect.
        if (rc == SQLITE_ROW) out = ColumnText(stmt.get(), 0);
        else if (rc != SQLITE_DONE) return FromSqlite(db_.get(), rc, sql);
        return {};
    }

    // exists is false when there is no 'prefs' yet (a new file).
    OpenResult CheckTable(bool& exists) {
        StmtPtr stmt;
        // SQLite ignores ASCII case in table names, so an existing "Prefs" would clash with the
        // later CREATE TABLE. NOCASE finds it here first.
        if (auto r = Prepare("SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", stmt);
            r.outcome != OpenOutcome::Ok)
            return r;
        int rc = sqlite3_step(stmt.get());
        exists = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) return FromSqlite(db_.get(), rc, "reading the schema");
        std::string type = ColumnText(stmt.get(), 0);
        // A view or an index can hold the name too, and the statements of Open would not work on
        // it as intended.
        if (type != "table") return {OpenOutcome::Unusable, "'prefs' is a " + type + ", not a table"};
        return CheckShape();
    }

    // The file is ours, so any other shape means it was edited or is not ours:
    // a case-insensitive key or a trigger would silently change what is stored.
    OpenResult CheckShape() {
        auto wrong = [](const std::string& why) { return OpenResult{OpenOutcome::Unusable, "table 'prefs' has the wrong shape: " + why}; };

        StmtPtr cols;
        // notnull is quoted because it is an SQLite keyword. pk is 0 for a column outside the
        // primary key, otherwise its position in the key, starting at 1.
        if (auto r = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", cols);
            r.outcome != OpenOutcome::Ok)
            return r;
        int count = 0;
        bool keyOk = false, valueOk = false;
        int rc;
        while ((rc = sqlite3_step(cols.get())) == SQLITE_ROW) {
            // The count catches extra columns, which the two flags alone would let through. The
            // order of the columns does not matter.
            ++count;
            std::string name = ColumnText(cols.get(), 0);
            std::string type = ToLower(ColumnText(cols.get(), 1));
            bool notNull = sqlite3_column_int(cols.get(), 2) != 0;
            int pk = sqlite3_column_int(cols.get(), 3);
            if (name == "key" && type == "text" && pk == 1) keyOk = true;
            if (name == "value" && type == "integer" && notNull && pk == 0) valueOk = true;
        }
        if (rc != SQLITE_DONE) return FromSqlite(db_.get(), rc, "reading the columns of 'prefs'");
        if (count != 2 || !keyOk || !valueOk) return wrong("expected columns key TEXT PRIMARY KEY, value INTEGER NOT NULL");

        StmtPtr coll;
        // Lists the collation of each column in the primary key's index. x.key = 1 leaves out the
        // row id that SQLite appends to index entries, so the expected table gives exactly one
        // row, BINARY.
        if (auto r = Prepare("SELECT x.coll FROM pragma_index_list('prefs') AS l, pragma_index_xinfo(l.name) AS x "
                             "WHERE l.origin = 'pk' AND l.\"unique\" = 1 AND x.key = 1",
                             coll);
            r.outcome != OpenOutcome::Ok)
            return r;
        std::vector<std::string> colls;
        while ((rc = sqlite3_step(coll.get())) == SQLITE_ROW) colls.push_back(ColumnText(coll.get(), 0));
        if (rc != SQLITE_DONE) return FromSqlite(db_.get(), rc, "reading the key index of 'prefs'");
        if (colls.size() != 1 || ToLower(colls[0]) != "binary") return wrong("keys must compare exactly (binary)");

        std::string triggers;
        if (auto r = QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'prefs' COLLATE NOCASE",
                               triggers);
            r.outcome != OpenOutcome::Ok)
            return r;
        // QueryText returns the count as text, hence the comparison with a string.
        if (triggers != "0") return wrong("it has triggers");
        return {};
    }

    DbPtr db_;
    // Declared after db_ so they are finalized before the connection closes.
    StmtPtr get_, has_, set_;
    std::string path_;
    bool memory_ = false;
    bool readOnly_ = false;
    bool warnedReadOnly_ = false;
    std::set<std::string> warnedKeys_;
};

// The mutex guards both store and notice. It is not recursive, so code that holds it must not call
// a public Prefs function that locks it.
struct PrefsState {
    std::mutex mutex;
    std::unique_ptr<Store> store;
    std::string notice; // for the player, when the last Open went wrong
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// An in-memory store skips the header check and the WAL switch, and starts with an empty table.
// Callers have to cope with null.
std::unique_ptr<Store> OpenMemoryStore() {
    auto store = std::make_unique<Store>();
    OpenResult r = store->Open(":memory:");
    if (r.outcome != OpenOutcome::Ok) {
        // Nothing left to fall back to; keep the game running without prefs.
        Log::Error("Prefs: cannot even open an in-memory store: " + r.reason);
        return nullptr;
    }
    return store;
}

// Moves the file and its -wal/-shm to <path>.corrupt-<stamp>[-n], never over an
// earlier moved-aside file. Returns the new name, or nothing if the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = "the file does not exist";
        return std::nullopt;
    }
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    // The stamp counts whole seconds, so two moves can want the same name; the second gets "-2",
    // the next "-3". The side names are tested too, because a leftover -wal would otherwise end up
    // paired with the wrong file.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec); ++n)
        target = base + "-" + std::to_string(n);
    // The main file goes first: if this fails, its side files have not been touched and the set
    // stays together.
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        // A stale side file would be replayed into the fresh store; better to drop it.
        if (ec) {
            Log::Error("Prefs: cannot move " + side + " aside (" + ec.message() + "); removing it");
            fs::remove(side, ec);
        }
    }
    return target;
}

// Returns a writable or a read-only store, or null when the caller should fall back to memory. The
// caller holds the mutex, which is why the notice can be set here directly.
std::unique_ptr<Store> OpenFileStore(const std::string& dataDir) {
    if (dataDir.empty()) {
        Log::Error("Prefs: no data folder given; keeping prefs in memory only, they will not be saved");
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        Log::Error("Prefs: cannot create data folder " + dataDir + " (" + (ec ? ec.message() : "not a folder") +
                   "); keeping prefs in memory only, they will not be saved");
        return nullptr;
    }
    std::string path = (fs::path(dataDir) / kFileName).string();

    auto store = std::make_unique<Store>();
    OpenResult r = store->Open(path);
    if (r.outcome == OpenOutcome::Unusable) {
        store.reset(); // release the file before moving it
        std::string error;
        auto moved = MoveAside(path, error);
        if (!moved) {
            Log::Error("Prefs: " + path + " is unusable (" + r.reason + ") and could not be moved aside (" + error +
                       "); keeping prefs in memory only, they will not be saved");
            return nullptr;
        }
        Log::Error("Prefs: " + path + " is unusable (" + r.reason + "); moved it to " + *moved +
                   " and started a fresh store");
        State().notice = "The saved progress was damaged and has been set aside; the game starts afresh.";
        // Tried once more on the now free path. If this fails as well, nothing else is moved aside
        // and the read-only attempt below follows.
        store = std::make_unique<Store>();
        r = store->Open(path);
    }
    if (r.outcome != OpenOutcome::Ok) {
        // Healthy but not writable (permissions, a full disk): the player's progress is still there to read.
        store = std::make_unique<Store>();
        // r keeps the reason from the attempt to write, so the log says why saving is off and not
        // how the reading went.
        if (store->Open(path, true).outcome == OpenOutcome::Ok) {
            Log::Error("Prefs: cannot write " + path + " (" + r.reason +
                       "); reading it as it is, changes made now will not be saved");
            return store;
        }
        Log::Error("Prefs: cannot open " + path + " (" + r.reason +
                   "); keeping prefs in memory only, they will not be saved (the file is left as it is)");
        return nullptr;
    }
    return store;
}

// Caller holds the mutex.
Store* Current() {
    // Also reached after Close, when a late read or write brings up an empty in-memory store. The
    // result is null if even that cannot be opened, so callers test it.
    auto& s = State();
    if (!s.store) {
        Log::Warning("Prefs: used before Open(); keeping prefs in memory only, they will not be saved");
        s.store = OpenMemoryStore();
    }
    return s.store.get();
}

} // namespace

// True means a file is behind the store, even one that is read-only or was started afresh after
// damage; Notice tells these cases apart. False means the in-memory fallback: prefs work but are
// gone at exit.
bool Prefs::Open(const std::string& dataDir) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    // The old store closes first, so opening the same file again does not meet our own connection.
    // The notice is cleared before OpenFileStore because that call may set it.
    s.store.reset();
    s.notice.clear();
    s.store = OpenFileStore(dataDir);
    if (s.store && s.store->ReadOnly()) s.notice = "The saved progress can be read but not written: changes made now are not kept.";
    if (s.store) return true;
    s.notice = "The saved progress could not be opened: nothing is kept this time.";
    s.store = OpenMemoryStore();
    return false;
}

// Returns a copy made under the lock, since a reference could change once the lock is released.
std::string Prefs::Notice() {
    std::lock_guard lock(State().mutex);
    return State().notice;
}

bool Prefs::OpenDefault() {
    std::string dir = DefaultDataDir();
    if (dir.empty()) Log::Error("Prefs: neither XDG_DATA_HOME nor HOME is set");
    // Open takes the mutex, so this function must not. An empty folder name is passed on as well,
    // and Open then falls back to memory.
    return Open(dir);
}

void Prefs::OpenInMemory() {
    std::lock_guard lock(State().mutex);
    State().store.reset();
    State().store = OpenMemoryStore();
}

void Prefs::Close() {
    std::lock_guard lock(State().mutex);
    State().store.reset();
}

// True for the in-memory fallback as well, so this does not tell whether values are saved.
bool Prefs::IsOpen() {
    std::lock_guard lock(State().mutex);
    return State().store != nullptr;
}

std::string Prefs::CurrentPath() {
    std::lock_guard lock(State().mutex);
    const auto& store = State().store;
    // Empty both with no store and with an in-memory one.
    return store && !store->InMemory() ? store->Path() : std::string();
}

bool Prefs::IsReadOnly() {
    std::lock_guard lock(State().mutex);
    return State().store && State().store->ReadOnly();
}

// XDG_DATA_HOME=/data gives /data/catgame; otherwise HOME=/home/me gives
// /home/me/.local/share/catgame. With neither usable the result is empty, which OpenFileStore
// refuses.
std::string Prefs::DefaultDataDir() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "catgame").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "catgame").string();
    return {};
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    // Held for the whole call, because all threads share the same cached statement and its
    // bindings.
    std::lock_guard lock(State().mutex);
    Store* store = Current();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(State().mutex);
    if (Store* store = Current()) store->SetInt(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(State().mutex);
    Store* store = Current();
    return store && store->HasKey(key);
}

void Prefs::DeleteAll() {
    std::lock_guard lock(State().mutex);
    // With no store open this clears a new in-memory one; a prefs file on disk keeps its contents.
    if (Store* store = Current()) store->DeleteAll();
}

} // namespace engine
