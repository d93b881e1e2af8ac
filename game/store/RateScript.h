#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Sits on the rating panel and does nothing of its own.
class RateScript : public engine::Component {
public:
    static void Register(engine::TypeRegistry& r);
};

} // namespace game
