#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// An empty component some scene objects carry.
class Test : public engine::Component {
public:
    static void Register(engine::TypeRegistry& r);
};

} // namespace game
