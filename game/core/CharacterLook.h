#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Puts the stored, owned choice of a selection screen's row on the shared materials when
// the game starts, so play shows the chosen character from the first scene on. Holds the
// same texture row as the screen.
class CharacterLook : public engine::Component {
public:
    std::string key;                  // "PlayerCat" or "PlayerGranny"
    std::vector<std::string> textures; // one per character, as on the screen
    std::vector<std::string> materials; // parallel to properties
    std::vector<std::string> properties;

    void Awake() override;
    void Apply();

    static void Register(engine::TypeRegistry& r);
};

} // namespace game
