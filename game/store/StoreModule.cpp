/*
 * Passes the registry to the store and device components in turn, each of which adds its own
 * fields and methods through its static Register.
 */
#include "game/store/StoreModule.h"

#include "game/store/AutoReview.h"
#include "game/store/GoogleReviewAndUpdate.h"
#include "game/store/ManualNotificationManager.h"
#include "game/store/PreemptANRs.h"
#include "game/store/RateScript.h"
#include "game/store/RateUs.h"

namespace game {

void RegisterStoreTypes(engine::TypeRegistry& r) {
    GoogleReviewAndUpdate::Register(r);
    AutoReview::Register(r);
    RateUs::Register(r);
    RateScript::Register(r);
    ManualNotificationManager::Register(r);
    PreemptANRs::Register(r);
}

} // namespace game
