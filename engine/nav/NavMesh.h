#pragma once
// Baked navigation mesh (Recast/Detour behind this header) and its queries.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <yaml-cpp/yaml.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class NavMeshData;

// Agent size and grid of one bake; read from a scene's `settings:` map.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.0f;
    float agentClimb = 0.3f;  // highest step walked up
    float agentSlope = 45.0f; // steepest walkable slope, degrees
    float cellSize = 0.1f;

    // Keys navAgentRadius, navAgentHeight, navAgentClimb, navAgentSlope, navCellSize.
    // A missing key keeps its default; a bad value is logged with file:line and
    // keeps its default too (the scene is already loaded by then).
    static NavMeshBuildSettings FromSceneSettings(const YAML::Node& settings, const std::string& file);
};

// A bake the cache could not answer, split off so it can run away from the main thread:
// Run reads and writes only this object (its own copy of the input); Finish, on the main
// thread, keeps the mesh in the cache as Build does and hands it over.
class PendingNavBake {
public:
    void Run();
    std::unique_ptr<NavMeshData> Finish();
    // Run and Finish on this thread.
    std::unique_ptr<NavMeshData> RunHere() {
        Run();
        return Finish();
    }
    // Run on a worker thread; the future hands the bake back for Finish.
    static std::future<std::unique_ptr<PendingNavBake>> RunAway(std::unique_ptr<PendingNavBake> bake);

private:
    friend class NavMeshData;
    PendingNavBake(NavGeometry geometry, const NavMeshBuildSettings& settings, uint64_t key, std::string file);
    NavGeometry geometry_;
    NavMeshBuildSettings settings_;
    uint64_t key_;
    std::string file_;
    std::unique_ptr<NavMeshData> mesh_;
    std::vector<unsigned char> blob_;
    std::string note_;
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// One baked mesh with its query object.
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Null when the geometry gives no walkable surface (reason logged as a warning).
    // A bake of the same geometry and settings is reused: from memory, else from the cache
    // directory when one is set (a damaged cache file is reported and baked again).
    static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // Build's first half: the mesh when memory or the cache directory holds it (or null when the
    // geometry gives none), else the bake still to do.
    struct Found {
        std::unique_ptr<NavMeshData> mesh;
        std::unique_ptr<PendingNavBake> bake;
    };
    static Found Find(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // Where baked meshes are kept between runs ("" for memory only); forgets what memory holds.
    // `readOnly` is looked in after `dir` and never written (meshes baked with the build).
    static void SetCacheDirectory(const std::string& dir, const std::string& readOnly = "");
    // Real bakes so far in this process (the cache's tests read it).
    static int Bakes();

    const NavMeshBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polyCount_; }
    dtNavMesh* Mesh() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }

    // Nearest point of a polygon whose area is in areaMask, no farther than maxDistance.
    std::optional<NavMeshHit> Sample(const glm::vec3& point, float maxDistance, int areaMask, uint64_t* polyOut = nullptr) const;
    // As Sample, but only over polygons connected to the one under `from` (no islands).
    std::optional<NavMeshHit> SampleReachable(const glm::vec3& from, const glm::vec3& point, float maxDistance,
                                              int areaMask) const;
    NavMeshPath Path(const glm::vec3& from, const glm::vec3& to, int areaMask) const;
    // Between two points already on the mesh (with their polygons).
    NavMeshPath PathBetween(uint64_t startPoly, const glm::vec3& start, uint64_t endPoly, const glm::vec3& end,
                            int areaMask) const;
    // Slides from `from` towards `to` over the surface; poly follows the agent.
    bool MoveAlong(uint64_t& poly, const glm::vec3& from, const glm::vec3& to, int areaMask, glm::vec3& out) const;

private:
    friend class PendingNavBake;
    NavMeshData() = default;
    static std::unique_ptr<NavMeshData> Bake(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                             std::vector<unsigned char>& blob, std::string& note);
    static std::unique_ptr<NavMeshData> FromBlob(const std::vector<unsigned char>& blob, int polygons,
                                                 const NavMeshBuildSettings& settings);
    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polyCount_ = 0;
};

// Front door to the current world's baked mesh. Without a mesh every query fails.
struct NavMesh {
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0; // area index of baked surfaces

    // Nearest point on the mesh within maxDistance of point.
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance, int areaMask = AllAreas);
    static bool SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // Nearest point within maxDistance of point that an agent standing at `from` can walk to.
    static std::optional<glm::vec3> SampleReachablePosition(const glm::vec3& from, const glm::vec3& point,
                                                            float maxDistance, int areaMask = AllAreas);
    // Corners from the nearest mesh points of from and to; false when either is off the mesh.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
};

// Bakes the mesh when a scene loads and moves every enabled NavMeshAgent after
// Update (System::AfterUpdate), so destinations set in Update take effect the
// same frame and LateUpdate (cameras) sees the agents' final poses.
//
// A bake the cache misses takes a big level longer than a load may block. With background
// bakes on (the desktop player) it runs on a worker thread with its own copy of the input;
// until it is swapped in at a frame start, on the main thread, the scene has no mesh and
// agents and queries act as off the mesh. Off (headless runs, tests) the bake is done on the
// spot, so a seeded run gives the same frames whatever the machine's speed.
class NavMeshSystem : public System {
public:
    ~NavMeshSystem() override; // waits for a bake still running
    static void SetBackgroundBakes(bool on);
    // A background bake has not been swapped in yet.
    bool Baking() const { return baking_.valid(); }

    void OnFrameStart() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void AfterUpdate() override;

    // Bakes again from the current world with the last scene's settings.
    void Rebake();
    void Rebake(const NavMeshBuildSettings& settings);
    void Clear();
    // Pushes apart agents that stand within each other's radius, along the mesh.
    void SeparateAgents();

    const NavMeshData* Data() const { return data_.get(); }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    // Bumped on every bake or clear: agents holding polygons of an older mesh re-place themselves.
    uint64_t Generation() const { return generation_; }

    const std::vector<Ref<NavMeshAgent>>& Agents() const { return agents_; }
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // The current world's system, or null.
    static NavMeshSystem* Current();

private:
    void Use(std::unique_ptr<NavMeshData> data);
    void DropBake();
    std::unique_ptr<NavMeshData> data_;
    std::future<std::unique_ptr<PendingNavBake>> baking_;
    // Bakes made stale by a reload, kept until their threads end (a future of std::async joins).
    std::vector<std::future<std::unique_ptr<PendingNavBake>>> dropped_;
    NavMeshBuildSettings settings_;
    uint64_t generation_ = 1;
    std::vector<Ref<NavMeshAgent>> agents_;
};

} // namespace engine
