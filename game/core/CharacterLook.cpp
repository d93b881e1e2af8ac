/*
 * Reads the stored choice under key, falls back to character 0 when that one is not owned, and
 * writes its texture to the listed material slots.
 */
#include "game/core/CharacterLook.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/core/CharacterSelection.h"

namespace game {

void CharacterLook::Awake() { Apply(); }

void CharacterLook::Apply() {
    // An empty texture row has no entry 0 to fall back on, so nothing is written.
    if (textures.empty() || key.empty()) return;
    if (materials.size() != properties.size())
        engine::Log::Warning("CharacterLook on " + gameObject()->Path() + ": materials and properties differ in length");
    std::vector<TextureSlot> slots;
    // Pairs up to the shorter list: 3 materials and 2 properties give 2 slots.
    for (size_t i = 0; i < materials.size() && i < properties.size(); ++i) slots.emplace_back(materials[i], properties[i]);
    WriteCharacterTexture(slots, textures[size_t(ChosenOwnedCharacter(key.c_str(), int(textures.size())))]);
}

void CharacterLook::Register(engine::TypeRegistry& r) {
    r.Add<CharacterLook>("CharacterLook")
        .Field("key", &CharacterLook::key)
        .Field("textures", &CharacterLook::textures)
        .Field("materials", &CharacterLook::materials)
        .Field("properties", &CharacterLook::properties)
        .Method("Apply", &CharacterLook::Apply);
}

} // namespace game
