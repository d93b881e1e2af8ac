/*
 * Makes the tween enums known to the type registry and gives a world its TweenSystem. The two
 * functions share no state: one fills the registry it is handed, the other changes only the world
 * it is handed.
 */
#include "engine/tween/TweenModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& r) {
    // The name and value pairs are written out by hand, so an added or renamed enumerator is not
    // picked up until its row changes too.
    r.AddEnum<Ease>("Ease", {{"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},
                             {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                             {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                             {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},
                             {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
                             {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                             {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                             {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
                             {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
                             {"InOutElastic", Ease::InOutElastic}});
    r.AddEnum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
    r.AddEnum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});
}

void AddTweenSystems(World& w) {
    // A second call for the same world keeps the system already there, along with the tweens it
    // owns.
    if (!w.GetSystem<TweenSystem>()) w.AddSystem<TweenSystem>();
}

} // namespace engine
