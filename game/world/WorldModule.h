#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registration of the play world's component types, one function per area.
void RegisterMovementTypes(engine::TypeRegistry& r);    // the cat's movement and input
void RegisterInteractionTypes(engine::TypeRegistry& r); // aim, pick, throw, items
void RegisterGrannyTypes(engine::TypeRegistry& r);      // the granny
void RegisterCharacterTypes(engine::TypeRegistry& r);   // other walkers and sound helpers
void RegisterMiniGameTypes(engine::TypeRegistry& r);    // mini-games and props
void RegisterSkillTypes(engine::TypeRegistry& r);       // skill zones, offer, shot, punch arm

} // namespace game
