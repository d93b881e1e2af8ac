#include "game/store/AutoReview.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/store/GoogleReviewAndUpdate.h"

namespace game {

void AutoReview::Register(engine::TypeRegistry& r) {
    r.Add<AutoReview>("AutoReview").Method("FirstTimeReview", &AutoReview::FirstTimeReview);
}

void AutoReview::OnEnable() {
    if (engine::Prefs::GetInt(keys::OnceReview, 0) == 0) Invoke("FirstTimeReview", kDelay);
}

void AutoReview::FirstTimeReview() {
    // Only where a review component is alive; otherwise the next enabling tries again.
    GoogleReviewAndUpdate* store = GoogleReviewAndUpdate::Instace.Get();
    if (!store) return;
    store->RequestReview();
    engine::Prefs::SetInt(keys::OnceReview, 1);
}

} // namespace game
