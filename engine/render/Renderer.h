#pragma once
#include "engine/math/Bounds.h"
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Compound };

// Draws a primitive (or a named compound prop) with shared materials.
class Renderer : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    MeshKind mesh = MeshKind::Box;
    // Name of a compound prop the player assembles (used with mesh: Compound).
    std::string meshName;
    // Size of the unit mesh before the transform's scale; a compound prop's box.
    glm::vec3 meshSize{1.0f};
    std::vector<std::string> materials;
    // Tints over the material colour when set.
    bool hasColorOverride = false;
    Color colorOverride = Color::white;

    // First shared material (nullptr when none).
    Material* material() const;
    Material* sharedMaterial() const { return material(); }
    std::vector<Material*> sharedMaterials() const;
    void SetMaterial(const std::string& materialName);
    void SetColorOverride(const Color& c);
    void ClearColorOverride() { hasColorOverride = false; }
    // Colour the player draws: override, else the first material's colour, else white.
    Color DrawColor() const;

    // World-space box around the mesh.
    Bounds bounds() const;
    // The unit mesh's size for a kind (Plane is 10 x 0 x 10, Quad 1 x 1 x 0, ...).
    static glm::vec3 UnitSize(MeshKind kind);

    bool IsPassive() const override { return true; }
};

class MeshRenderer : public Renderer {
public:
    static void Register(TypeRegistry& r);
};
// Characters; drawn like a mesh renderer.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Register(TypeRegistry& r);
};

} // namespace engine
