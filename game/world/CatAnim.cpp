/*
 * Plays an animator state each time the component is enabled, its name built from a prefix and
 * `state`.
 */
#include "game/world/CatAnim.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace game {

void CatAnim::Register(engine::TypeRegistry& r) {
    r.Add<CatAnim>("CatAnim").Field("anim", &CatAnim::anim).Field("state", &CatAnim::state);
}

void CatAnim::OnEnable() {
    if (anim) anim->Play("Cat_" + state);
}

} // namespace game
