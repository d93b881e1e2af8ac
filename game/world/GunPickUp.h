#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A skill zone: a trigger tagged "GunShoks" (random gun offer) or "Punch" (punch offer)
// that opens the offer once per stay of the cat.
class GunPickUp : public engine::Component {
public:
    bool isShowPanel = false;

    static void Register(engine::TypeRegistry& r);

    void EnterPlayer();
    void EnterPunchPlayer();
    void ExitPlayer() { isShowPanel = false; }
};

} // namespace game
