// Baked meshes kept by a hash of what the bake takes in (geometry and settings): in memory for
// this process (start-up's check and the first load bake each level once between them) and,
// when the app names a directory, in files there for the next run; a second, read-only directory
// holds the meshes baked when the game was built.
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Files.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the bake itself changes, so older files miss.
constexpr char kMagic[8] = {'C', 'A', 'T', 'N', 'A', 'V', '0', '1'};
// With 16 entries held, storing another drops the whole map first and leaves just the new one.
constexpr size_t kMemoryEntries = 16;

struct Baked {
    std::vector<unsigned char> blob; // Detour tile data
    int polygons = 0;
    std::string note; // the warning the bake logged, repeated on a hit
};

// Read and changed without a lock, so Find, Finish and SetCacheDirectory must not overlap on
// different threads.
struct CacheState {
    std::string dir;
    std::string readOnlyDir;
    std::unordered_map<uint64_t, Baked> memory;
    int bakes = 0;
};

CacheState& Cache() {
    static CacheState c;
    return c;
}

// Hashes the element count before the bytes, so moving data from the end of one vector to the
// start of the next changes the key. An empty vector still adds its count.
template <class T>
uint64_t FnvVector(uint64_t h, const std::vector<T>& v) {
    uint64_t n = v.size();
    h = Fnv1a(h, &n, sizeof(n));
    return v.empty() ? h : Fnv1a(h, v.data(), v.size() * sizeof(T));
}

// Whatever shapes the mesh must enter here, or a change to it would bring back an old mesh. The
// order is fixed, and kMagic goes in first, so bumping it changes the file names as well as the
// headers.
uint64_t KeyOf(const NavGeometry& g, const NavMeshBuildSettings& s) {
    uint64_t h = Fnv1a(kFnvOffset, kMagic, sizeof(kMagic));
    const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize};
    h = Fnv1a(h, settings, sizeof(settings));
    h = FnvVector(h, g.verts);
    h = FnvVector(h, g.tris);
    h = FnvVector(h, g.walkable);
    h = Fnv1a(h, &g.boundsMin, sizeof(g.boundsMin));
    return Fnv1a(h, &g.boundsMax, sizeof(g.boundsMax));
}

// The key is padded to 16 hex digits: 255 gives navmesh-00000000000000ff.bin, 28 characters, which
// fits the buffer with its terminator.
std::string FileOf(const std::string& dir, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return (fs::path(dir) / name).string();
}

// Header: magic, key, polygons, note length, blob length, checksum of note and blob.
struct Header {
    char magic[8];
    uint64_t key;
    int32_t polygons;
    uint32_t noteSize;
    uint64_t blobSize;
    uint64_t checksum;
};

// One hash runs over the note and then the blob. ReadFile compares it after the sizes have
// matched, because it needs them to cut the two apart.
uint64_t Checksum(const Baked& b) {
    uint64_t h = Fnv1a(kFnvOffset, b.note.data(), b.note.size());
    return b.blob.empty() ? h : Fnv1a(h, b.blob.data(), b.blob.size());
}

// The file's mesh, or nothing: absent quietly, damaged with a warning naming the file.
bool ReadFile(const std::string& path, uint64_t key, Baked& out) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    auto damaged = [&](const std::string& what) {
        Log::Warning(path + ": navigation cache file is damaged (" + what + "); baking the mesh again");
        return false;
    };
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return damaged("unreadable or not a file");
    Header h;
    if (bytes.size() < sizeof(h)) return damaged("shorter than its header");
    std::memcpy(&h, bytes.data(), sizeof(h));
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) return damaged("not a navigation cache of this version");
    if (h.key != key) return damaged("made for other geometry");
    // The sizes must add up to exactly what follows the header before anything is cut out: with a
    // 40-byte header, a note of 10 and a blob of 1000 need a file of 1050 bytes.
    if (h.polygons <= 0 || uint64_t(h.noteSize) + h.blobSize != bytes.size() - sizeof(h) || h.blobSize == 0)
        return damaged("sizes do not match the file");
    Baked b;
    b.polygons = h.polygons;
    b.note.assign(reinterpret_cast<const char*>(bytes.data() + sizeof(h)), h.noteSize);
    b.blob.assign(bytes.begin() + long(sizeof(h) + h.noteSize), bytes.end());
    if (Checksum(b) != h.checksum) return damaged("checksum mismatch");
    // Assigned only after the checks have passed, so a failed read leaves out as it was.
    out = std::move(b);
    return true;
}

// The header is written as raw memory, so its layout and byte order are those of the machine that
// wrote it. A failed write costs only a warning.
void WriteFile(const std::string& path, uint64_t key, const Baked& b) {
    Header h;
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.key = key;
    h.polygons = b.polygons;
    h.noteSize = uint32_t(b.note.size());
    h.blobSize = b.blob.size();
    h.checksum = Checksum(b);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof(h));
    bytes += b.note;
    bytes.append(reinterpret_cast<const char*>(b.blob.data()), b.blob.size());
    if (std::string why = ReplaceFile(path, bytes); !why.empty())
        Log::Warning(path + ": cannot write the navigation cache (" + why + "); the next run bakes again");
}

} // namespace

// Emptying the memory makes the next Find look in the new directories; the bake count carries on.
void NavMeshData::SetCacheDirectory(const std::string& dir, const std::string& readOnly) {
    Cache().dir = dir;
    Cache().readOnlyDir = readOnly;
    Cache().memory.clear();
}

// Counts the pending bakes Find has handed out, whether or not they ran or succeeded; refused
// geometry is not counted.
int NavMeshData::Bakes() { return Cache().bakes; }

// Detour keeps the tile data it is given and, with DT_TILE_FREE_DATA, releases it through dtFree.
// The mesh therefore gets its own dtAlloc copy, and the cached blob stays whole for later hits.
std::unique_ptr<NavMeshData> NavMeshData::FromBlob(const std::vector<unsigned char>& blob, int polygons,
                                                   const NavMeshBuildSettings& settings) {
    auto* data = static_cast<unsigned char*>(dtAlloc(int(blob.size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, blob.data(), blob.size());
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->settings_ = settings;
    out->polyCount_ = polygons;
    out->mesh_ = dtAllocNavMesh();
    // Until init succeeds the copy still belongs to this function, hence the dtFree; afterwards
    // the mesh owns it.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, int(blob.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 4096))) return nullptr;
    return out;
}

// Looks in memory, then the writable directory, then the read-only one. The result holds a mesh,
// or a pending bake for the caller to run and finish; for refused geometry it holds what Bake
// returned, and nothing is cached.
NavMeshData::Found NavMeshData::Find(const NavGeometry& g, const NavMeshBuildSettings& s) {
    CacheState& cache = Cache();
    Found found;
    if (g.Empty() || !g.TooLarge().empty()) { // refused there, as it says
        std::vector<unsigned char> blob;
        std::string note;
        found.mesh = Bake(g, s, blob, note);
        return found;
    }
    uint64_t key = KeyOf(g, s);
    auto reuse = [&](const Baked& b) -> std::unique_ptr<NavMeshData> {
        auto mesh = FromBlob(b.blob, b.polygons, s);
        if (mesh && !b.note.empty()) Log::Warning(b.note);
        return mesh;
    };
    // An entry that cannot be turned into a mesh does not end the search, which goes on to the
    // files.
    if (auto it = cache.memory.find(key); it != cache.memory.end())
        if ((found.mesh = reuse(it->second))) return found;
    std::string path = cache.dir.empty() ? std::string() : FileOf(cache.dir, key);
    // A damaged file where we write is replaced by the good mesh, wherever that comes from.
    auto fromFileIn = [&](const std::string& file, bool writable) {
        Baked b;
        if (file.empty() || !ReadFile(file, key, b)) return false;
        if (!(found.mesh = reuse(b))) {
            Log::Warning(file + ": navigation cache file is damaged (Detour refused it); baking the mesh again");
            return false;
        }
        std::error_code ec;
        // The writable file was tried first, so if it exists at this point it has just been
        // rejected. When there is none, the read-only mesh is not copied over.
        if (!writable && !path.empty() && fs::exists(path, ec)) WriteFile(path, key, b);
        if (cache.memory.size() >= kMemoryEntries) cache.memory.clear();
        cache.memory[key] = std::move(b);
        return true;
    };
    if (fromFileIn(path, true)) return found;
    if (!cache.readOnlyDir.empty() && fromFileIn(FileOf(cache.readOnlyDir, key), false)) return found;
    ++cache.bakes;
    // The key and path go along so that Finish stores the result under what was looked up here.
    found.bake.reset(new PendingNavBake(g, s, key, path));
    return found;
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Found found = Find(g, s);
    return found.bake ? found.bake->RunHere() : std::move(found.mesh);
}

// The geometry is held by value, so a bake on another thread does not depend on the caller's copy
// staying alive or unchanged.
PendingNavBake::PendingNavBake(NavGeometry geometry, const NavMeshBuildSettings& settings, uint64_t key, std::string file)
    : geometry_(std::move(geometry)), settings_(settings), key_(key), file_(std::move(file)) {}

// The results stay in this object until Finish puts them in the cache, which lets RunAway call
// this on another thread.
void PendingNavBake::Run() { mesh_ = NavMeshData::Bake(geometry_, settings_, blob_, note_); }

// The bake moves into the task and comes back through the future, so it has one owner at a time. A
// future from std::async waits in its destructor, so dropping it blocks until the bake ends.
std::future<std::unique_ptr<PendingNavBake>> PendingNavBake::RunAway(std::unique_ptr<PendingNavBake> bake) {
    return std::async(std::launch::async, [bake = std::move(bake)]() mutable {
        bake->Run();
        return std::move(bake);
    });
}

// Call after Run. A failed bake gives null and stores nothing, so a later Find tries again. The
// results are moved out, so a second call returns null.
std::unique_ptr<NavMeshData> PendingNavBake::Finish() {
    if (!mesh_) return nullptr;
    CacheState& cache = Cache();
    Baked b{std::move(blob_), mesh_->PolygonCount(), std::move(note_)};
    if (!file_.empty()) WriteFile(file_, key_, b);
    if (cache.memory.size() >= kMemoryEntries) cache.memory.clear();
    cache.memory[key_] = std::move(b);
    return std::move(mesh_);
}

} // namespace engine
