#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class NavMeshSystem;

// Walks its transform along paths of the current world's navigation mesh.
// Moved by NavMeshSystem::AfterUpdate; agents steer around each other and are pushed apart
// along the mesh when they touch. The transform is the truth between
// frames: a move written by other code is taken as the agent's new place
// (snapped to the nearest mesh point) and the path is planned again from there.
// While disabled or inactive every call is a no-op returning false / zero.
class NavMeshAgent : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.3f;
    float height = 1.0f;
    float baseOffset = 0.0f; // transform height above the mesh surface
    bool autoBraking = true;
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = -1;
    // 0 most important to 99 least: an agent steers round only those at least as important, and
    // when two touch the less important one is pushed the whole way, so a doorway has a way through.
    int avoidancePriority = 50;

    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    void SetStopped(bool stopped) { isStopped = stopped; }
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const { return false; } // paths are planned at once
    const glm::vec3& velocity() const;
    const glm::vec3& nextPosition() const { return position_; }
    const std::vector<glm::vec3>& pathCorners() const { return corners_; }
    // Moves the agent to the nearest mesh point of pos and drops its path.
    bool Warp(const glm::vec3& pos);
    void ResetPath();
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

    // Called by NavMeshSystem once a frame.
    void Step(NavMeshSystem& system, float dt);
    // Called by NavMeshSystem after every agent stepped: pushed out of another agent's radius.
    void Separate(NavMeshSystem& system, const glm::vec3& push);
    const glm::vec3& surfacePosition() const { return position_; }
    // Places the agent on the mesh at its transform (after a bake or enabling).
    bool Relocate(NavMeshSystem& system);

private:
    bool Usable(const char* what) const;
    bool Plan(NavMeshSystem& system);
    void WriteTransform(const glm::vec3& faceVelocity, float dt);
    void Advance(NavMeshSystem& system, float distance);
    // Sideways turn away from agents ahead on the way to the next corner; zero when clear.
    glm::vec3 AvoidanceSteer(NavMeshSystem& system, const glm::vec3& heading) const;
    bool Slide(NavMeshSystem& system, const glm::vec3& goal);
    void WarnOnce(const std::string& what) const;

    glm::vec3 destination_{0.0f};
    glm::vec3 position_{0.0f}; // on the mesh surface
    glm::vec3 velocity_{0.0f};
    std::vector<glm::vec3> corners_; // still ahead, the last one is the path's end
    float currentSpeed_ = 0;
    uint64_t poly_ = 0;
    uint64_t destPoly_ = 0;
    uint64_t generation_ = 0;
    uint64_t seenVersion_ = 0;
    bool onMesh_ = false;
    bool hasDestination_ = false;
    bool pathValid_ = false;
    bool detoured_ = false; // stepped aside for another agent: plan again from here once clear
    mutable bool warned_ = false;
};

} // namespace engine
