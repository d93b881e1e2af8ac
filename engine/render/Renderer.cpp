/*
 * Works out a renderer's materials, draw colour and world box from its fields. Materials are held
 * as names and looked up through Material::Find on each call, so a renamed slot takes effect at
 * once and a getter may be what first creates a material. The colour override stays on this
 * renderer and leaves the shared material untouched.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

Material* Renderer::material() const { return materials.empty() ? nullptr : Material::Find(materials.front()); }

// Empty names yield no material and are skipped, so an index in the result need not match the
// index in materials.
std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& n : materials)
        if (Material* m = Material::Find(n)) out.push_back(m);
    return out;
}

// Replaces just the first slot; later slots keep their names.
void Renderer::SetMaterial(const std::string& materialName) {
    if (materials.empty()) materials.push_back(materialName);
    else materials.front() = materialName;
}

void Renderer::SetColorOverride(const Color& c) {
    // A refused colour leaves the previous override, and whether one is set, as they were.
    if (!IsFinite(c.r) || !IsFinite(c.g) || !IsFinite(c.b) || !IsFinite(c.a)) {
        Log::Warning("Renderer on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     ": ignored a non-finite colour");
        return;
    }
    colorOverride = c;
    hasColorOverride = true;
}

Color Renderer::DrawColor() const {
    if (hasColorOverride) return colorOverride;
    Material* m = material();
    return m ? m->color() : Color::white;
}

glm::vec3 Renderer::UnitSize(MeshKind kind) {
    switch (kind) {
    case MeshKind::Box: return {1, 1, 1};
    case MeshKind::Sphere: return {1, 1, 1};
    case MeshKind::Capsule: return {1, 2, 1};
    case MeshKind::Cylinder: return {1, 2, 1};
    case MeshKind::Plane: return {10, 0, 10};
    case MeshKind::Quad: return {1, 1, 0};
    case MeshKind::Compound: return {1, 1, 1};
    }
    return {1, 1, 1};
}

Bounds Renderer::bounds() const {
    glm::vec3 local = UnitSize(mesh) * meshSize;
    if (!IsFinite(local)) local = glm::vec3(0.0f);
    Transform* t = transform();
    if (!t) return Bounds::FromCenterSize({0, 0, 0}, local);
    glm::mat4 m = t->localToWorldMatrix();
    glm::vec3 half = local * 0.5f;
    // Extents of a transformed box: |M| * half, column by column.
    glm::vec3 ext(0.0f);
    // glm stores columns first, so m[c][r] is row r of column c. A unit box turned 45 degrees
    // about Y gets 0.5 * (0.707 + 0.707) = 0.707 as its x half extent.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) ext[r] += std::fabs(m[c][r]) * half[c];
    glm::vec3 center(m[3]);
    if (!IsFinite(center) || !IsFinite(ext)) return Bounds{};
    return Bounds::FromCenterSize(center, ext * 2.0f);
}

void Renderer::Register(TypeRegistry& r) {
    r.Add<Renderer>("Renderer")
        .Field("mesh", &Renderer::mesh)
        .Field("meshName", &Renderer::meshName)
        .Field("meshSize", &Renderer::meshSize)
        .Field("materials", &Renderer::materials)
        .Field("hasColorOverride", &Renderer::hasColorOverride)
        .Field("colorOverride", &Renderer::colorOverride)
        .Method("SetMaterial", &Renderer::SetMaterial);
}

void MeshRenderer::Register(TypeRegistry& r) { r.Add<MeshRenderer, Renderer>("MeshRenderer"); }

void SkinnedMeshRenderer::Register(TypeRegistry& r) { r.Add<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer"); }

} // namespace engine
