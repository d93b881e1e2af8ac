// `walk SECONDS`: a seeded bot plays the level through the controls alone (stick, look pad,
// jump, sprint, grab, throw, paw; never a teleport) and checks each frame that the play world
// holds together: nobody leaves the level, nothing passes through a wall, and the wandering
// granny never stands still longer than her pauses.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "app/runner/Runner.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"
#include "game/world/FallGuard.h"
#include "game/world/Granny.h"
#include "game/world/Item.h"
#include "game/world/ThirdPersonController.h"

namespace app {

namespace {

// Ends in a slash so that a child's path can be appended; the spelling has to match the objects'
// names.
constexpr const char* kControls = "GameManager/Canvas/PlayerControlls/";
// Her longest pause while not chasing: a punch stops her 3.5 s; a little more for the agent
// to get going again.
constexpr float kLongestPause = 4.0f;
// Moving less than this counts as standing.
constexpr float kStillRadius = 0.1f;
// The cat is followed at the middle of its capsule, clear of the surface it stands on.
constexpr float kCatMiddle = 0.35f;

// Figures for the summary line. They do not steer the bot, and seconds adds up the steps played,
// not the time asked for.
struct Tally {
    double seconds = 0;
    int jumps = 0, sprints = 0, picks = 0, throws = 0, paws = 0, catches = 0;
    float longestStill = 0;
};

// One walk: each frame it sets the inputs, steps the world once and checks the result. It draws
// from its own generator, so an added or removed draw in Steer shifts all the later choices made
// from the same seed.
class Walk {
public:
    Walk(Runner& r, const ScriptLine& at, uint32_t seed) : r_(r), at_(at), rng_(seed) {}

    void Run(double seconds) {
        const float step = r_.Step();
        // Rounds to the nearest step, where Runner::Seconds rounds up: with a step of 0.25, 1.1 s
        // is 4 frames here and 5 there.
        const int frames = int(std::lround(seconds / step));
        for (int i = 0; i < frames && !r_.Stopped(); ++i) {
            Steer(step);
            r_.Frames(1);
            Check(step);
        }
        Release();
        Report();
    }

private:
    // ---- the bot ----
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // A rate of r per second is passed as step * r each frame; 0 never hits.
    bool Chance(float p) { return Uniform(0, 1) < p; }

    engine::GameObject* Find(const std::string& path) { return r_.World().FindByPath(path); }
    // Unlike the click command it returns false instead of failing, so the bot can try a button
    // without knowing whether it is up, and count only the presses that landed.
    bool Click(const std::string& path) {
        engine::GameObject* o = Find(path);
        if (!o || !o->activeInHierarchy()) return false;
        auto* b = o->GetComponent<engine::Button>();
        if (!b || !b->IsInteractable()) return false;
        b->Press();
        return true;
    }

    // Look-pad input that turns the camera toward a point (yaw), capped like a thumb would.
    float TurnToward(const glm::vec3& point) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return 0;
        glm::vec3 f = cam->transform()->forward(), d = point - cam->transform()->position();
        // The difference of two headings about the vertical axis, height ignored, can pass half a
        // turn, so it is brought back to the short way round: from a heading of 170 degrees to one
        // of -170 it is -340, which becomes 20.
        float a = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
        while (a > engine::Pi) a -= 2 * engine::Pi;
        while (a < -engine::Pi) a += 2 * engine::Pi;
        // Full deflection from 8 degrees on and proportional below, so 4 degrees give 0.5 and the
        // turn eases off near the target.
        return std::clamp(a * engine::Rad2Deg / 8.0f, -1.0f, 1.0f);
    }

    // With `items`, the closest item that is enabled, not in its attack and without a parent,
    // which a held one has. Otherwise the granny at whatever distance. Null when there is none.
    engine::GameObject* Nearest(const glm::vec3& from, bool items) {
        engine::GameObject* best = nullptr;
        float bestD = 1e9f;
        if (items) {
            for (game::Item* it : r_.World().FindObjectsOfType<game::Item>()) {
                engine::GameObject* o = it->gameObject();
                if (!it->enabled() || it->attack || o->transform()->parent()) continue;
                float d = glm::distance(from, o->transform()->position());
                if (d < bestD) bestD = d, best = o;
            }
        } else if (game::Granny::instance) {
            best = game::Granny::instance->gameObject();
        }
        return best;
    }

    // Sets the inputs for the coming frame: retries after a catch, else keeps or renews a segment
    // of behaviour, bends it toward a target, writes the axes and rolls for the buttons. Without a
    // cat it returns early and the earlier inputs stay as they were.
    void Steer(float step) {
        using engine::Controls;
        engine::GameObject* cat = Find("Cat");
        if (!cat) return;
        // Caught: retry, as a player would.
        if (retrying_ == cat->InstanceId()) return; // the reload is on its way
        if (Click(std::string("GameManager/Canvas/FailPanel/Retry"))) {
            ++t_.catches;
            // Until the reload brings a cat with another id, Steer does nothing more, so one catch
            // is counted and retried once.
            retrying_ = cat->InstanceId();
            return;
        }
        segment_ -= step;
        // A segment keeps its mode, stick and look for 0.5 to 3 s, so the bot covers ground
        // instead of trembling on fresh values each frame.
        if (segment_ <= 0) {
            segment_ = Uniform(0.5f, 3.0f);
            float roll = Uniform(0, 1);
            // One roll splits into 45% Roam, 35% Seek and 20% Hunt: 0.6 is past 0.45 but under
            // 0.8, which is Seek.
            mode_ = roll < 0.45f ? Mode::Roam : roll < 0.8f ? Mode::Seek : Mode::Hunt;
            moveX_ = Uniform(-1, 1);
            // Weighted forward, so the bot backs away only now and then and slowly.
            moveY_ = Uniform(-0.3f, 1);
            lookX_ = Chance(0.5f) ? Uniform(-0.6f, 0.6f) : 0.0f;
            bool sprint = Chance(0.4f);
            // Counts the starts: two sprinting segments in a row are one sprint.
            if (sprint && !sprinting_) ++t_.sprints;
            sprinting_ = sprint;
            Controls::HoldButton("Sprint", sprinting_);
        }
        // Working copies: a target overrides them for this frame, and the segment's own values
        // return when the target is gone.
        float lookX = lookX_, lookY = 0, moveX = moveX_, moveY = moveY_;
        glm::vec3 catPos = cat->transform()->position();
        if (auto* ctrl = cat->GetComponent<game::ThirdPersonController>()) pitch_ = ctrl->cameraTargetPitch();
        // The Throw button being visible is the sign that an item is held.
        bool holding = Find(std::string(kControls) + "ActionButtons/Throw") &&
                       Find(std::string(kControls) + "ActionButtons/Throw")->activeInHierarchy();
        // Seek with an item already in hand falls to the last branch and roams with the segment's
        // values.
        if (mode_ == Mode::Seek && !holding) {
            if (engine::GameObject* item = Nearest(catPos, true)) {
                lookX = TurnToward(item->transform()->position());
                moveX = 0;
                // Walks straight along the view until 1.5 units away, then stands within reach
                // while still turning to the item.
                moveY = glm::distance(catPos, item->transform()->position()) > 1.5f ? 1.0f : 0.0f;
                lookY = pitch_ < 25 ? -0.3f : 0.0f;
            }
        } else if (mode_ == Mode::Hunt) {
            if (engine::GameObject* g = Nearest(catPos, false)) {
                lookX = TurnToward(g->transform()->position() + glm::vec3(0, 1, 0));
                lookY = pitch_ > 5 ? 0.3f : 0.0f;
                moveX = 0;
                // Comes no closer than 4 units by its own input and at a reduced stick, so the
                // granny is approached but not run into.
                moveY = glm::distance(catPos, g->transform()->position()) > 4 ? 0.7f : 0.0f;
            }
        } else {
            // Corrects the pitch only outside -10 to 10, which leaves a band where the view rests.
            lookY = pitch_ > 10 ? 0.2f : pitch_ < -10 ? -0.2f : 0.0f;
        }
        // All four are written each frame, zeros included, so that no value from an earlier mode
        // lingers.
        Controls::SetAxisOverride("Horizontal", moveX);
        Controls::SetAxisOverride("Vertical", moveY);
        Controls::SetAxisOverride("Mouse X", lookX);
        Controls::SetAxisOverride("Mouse Y", lookY);

        // About 0.8 jumps a second whatever the frame length: a step of 0.02 gives a chance of
        // 0.016 per frame.
        if (Chance(step * 0.8f)) {
            Controls::PressButton("Jump");
            ++t_.jumps;
            // Half of the jumps schedule a second press 0.2 to 0.45 s later, to try a jump in the
            // air. -1 means none is due, and a new jump replaces one still waiting.
            doubleIn_ = Chance(0.5f) ? Uniform(0.2f, 0.45f) : -1.0f;
        } else if (doubleIn_ > 0 && (doubleIn_ -= step) <= 0) {
            Controls::PressButton("Jump");
            ++t_.jumps;
        }
        // The roll comes first, so the button is looked up on about four frames a second only.
        if (Chance(step * 4.0f) && Click(std::string(kControls) + "ActionButtons/Pick")) {
            ++t_.picks;
            holdFor_ = Uniform(0.4f, 4.0f);
        }
        // The order of the tests matters: the time runs down only while an item is held, and once
        // it is up the throw is tried each frame until the button takes it. `holding` was read
        // before this frame's pick, so a fresh pick starts counting on the next frame.
        if (holding && (holdFor_ -= step) <= 0 && Click(std::string(kControls) + "ActionButtons/Throw")) ++t_.throws;
        if (Chance(step * 0.3f) && Click(std::string(kControls) + "ActionButtons/Paw")) ++t_.paws;
    }

    // Gives the controls back at both ends of a walk, normal and failed; otherwise the last stick
    // and sprint would stay set after the walk.
    void Release() {
        using engine::Controls;
        for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) Controls::ClearAxisOverride(a);
        Controls::HoldButton("Sprint", false);
    }

    // ---- the checks ----
    [[noreturn]] void Fail(const std::string& what, const std::string& got) {
        // The throw leaves Run before its own Release and Report, so both are done here first.
        Release();
        Report();
        Runner::Fail(at_, what, got);
    }

    static std::string At(const glm::vec3& p) {
        std::ostringstream s;
        s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return s.str();
    }

    // The level's box: inside its boundary colliders (the "Bounds" object of every level).
    bool LevelBox(engine::Bounds& box) {
        engine::GameObject* b = Find("Bounds");
        if (!b) return false;
        bool any = false;
        for (engine::Collider* c : b->GetComponentsInChildren<engine::Collider>()) {
            engine::Bounds cb = c->bounds();
            // The first collider sets the box and later ones widen it, so the value the caller
            // passes in does not matter.
            box.min = any ? glm::min(box.min, cb.min) : cb.min;
            box.max = any ? glm::max(box.max, cb.max) : cb.max;
            any = true;
        }
        // The lower limit is fixed, whatever height the colliders span. Track tests no upper
        // limit, so a high jump or throw is allowed. Without a collider the result is false and
        // Check fails the walk.
        box.min.y = -1.0f;
        return any;
    }

    // What counts as a wall: no trigger, no rigidbody, no character controller and nothing tagged
    // Granny. The root test leaves out the object's own parts and, for a held item, whatever
    // shares its holder's root.
    static bool SolidStatic(const engine::Collider* c, const engine::GameObject* self) {
        return c && !c->isTrigger && !c->attachedRigidbody() && c->ShapeKind() != engine::Collider::Kind::Controller &&
               c->transform()->root() != self->transform()->root() && !c->gameObject()->CompareTag("Granny");
    }

    static bool InsideStatic(const glm::vec3& p, const engine::GameObject* self) {
        // Its middle wholly inside: resting on a wall's top or touching its face does not count.
        for (engine::Collider* c : engine::Physics::OverlapSphere(p, 0.001f, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
            if (SolidStatic(c, self) && glm::distance(c->ClosestPoint(p), p) < 1e-4f &&
                !engine::Physics::CheckSphere(p, 0.0f, 0) && c->bounds().Contains(p)) {
                // The smallest distance to a face of the bounds: 0.05 from one side and 1 from the
                // others gives 0.05, which is past the 0.02 margin.
                glm::vec3 e = glm::min(p - c->bounds().min, c->bounds().max - p);
                if (std::min({e.x, e.y, e.z}) > 0.02f) return true;
            }
        return false;
    }

    // A static wall lies wholly between two consecutive positions: the move crossed it.
    static bool Crossed(const glm::vec3& from, const glm::vec3& to, const engine::GameObject* self) {
        glm::vec3 d = to - from;
        float len = glm::length(d);
        // Too short a move has no usable direction.
        if (len < 1e-4f) return false;
        auto solidStatic = [&](const engine::RaycastHit& h) { return SolidStatic(h.collider, self); };
        // -1 means no wall met. Each loop takes the first solid hit, so it relies on the hits
        // coming nearest first.
        float ahead = -1, back = -1;
        for (auto& h : engine::Physics::RaycastAll(from, d, len, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
            if (solidStatic(h)) {
                ahead = h.distance;
                break;
            }
        if (ahead < 0) return false;
        for (auto& h : engine::Physics::RaycastAll(to, -d, len, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
            if (solidStatic(h)) {
                back = h.distance;
                break;
            }
        // One ray goes forward and one back, and what they leave uncovered is the wall. For a move
        // of 1.0, hits at 0.5 and 0.3 add up to 0.8, under 0.99, so a wall 0.2 thick was crossed.
        // An end still inside the wall does not give such a gap.
        return back >= 0 && ahead + back < len - 0.01f;
    }

    // `p` is the point followed (the middle of a body); `state` says what it was doing.
    void Track(const std::string& who, engine::GameObject* o, const glm::vec3& p, const engine::Bounds& box,
               const std::string& state = {}) {
        // An object seen for the first time, or forgotten by Check, has no last position: it is
        // not swept, only tested against the box.
        auto it = last_.find(o->InstanceId());
        std::string from = it != last_.end() ? " from " + At(it->second) : std::string();
        if (it != last_.end() && Crossed(it->second, p, o))
            Fail(who + " never passing through a wall", from + " to " + At(p) + state);
        // The IsFinite test is needed because comparisons with NaN are false and would let such a
        // position through.
        if (!engine::IsFinite(p) || p.x < box.min.x || p.x > box.max.x || p.z < box.min.z || p.z > box.max.z ||
            p.y < box.min.y)
            Fail(who + " inside the level", who + " at " + At(p) + from + " after " + std::to_string(t_.seconds) + " s" + state);
        last_[o->InstanceId()] = p;
    }

    // The item's flags as text for a failure message, so that the report shows whether it was
    // thrown, held or falling at the time.
    static std::string ItemState(game::Item& it) {
        std::ostringstream s;
        s << " (attack " << it.attack << ", hit " << it.hit << ", held " << (it.transform()->parent() != nullptr)
          << ", picking " << it.InPickTween() << ", falling " << it.falling() << ", enabled " << it.enabled() << ")";
        return s.str();
    }

    // Examines the world after each frame: the level's box first, as Track needs it, then the fall
    // guard, the cat, the items and the granny. The first broken rule throws and ends the walk.
    void Check(float step) {
        t_.seconds += step;
        engine::World& w = r_.World();
        scene_ = w.ActiveScene();
        // A retry reloads the scene: everything starts afresh.
        engine::GameObject* cat = Find("Cat");
        uint64_t catId = cat ? cat->InstanceId() : 0;
        // Another id, or 0 when the cat is gone, means another scene state, so the positions and
        // the standing time measured before it are dropped.
        if (catId != catId_) {
            catId_ = catId;
            last_.clear();
            still_ = 0;
        }
        engine::Bounds box;
        if (!LevelBox(box)) Fail("a level with its Bounds", "none in " + (scene_ ? scene_->name : std::string("?")));
        // An object the guard has put back is inside the box again, so the position tests alone
        // would miss the fall.
        if (auto* guard = w.FindObjectOfType<game::FallGuard>(); guard && guard->rescues > 0)
            Fail("nobody falling out of the level", std::to_string(guard->rescues) + " put back by the fall guard");
        if (cat)
            Track("the cat", cat, cat->transform()->position() + glm::vec3(0, kCatMiddle, 0), box,
                  game::Granny::instance ? " (the granny at " + At(game::Granny::instance->transform()->position()) + ")"
                                         : std::string());
        for (game::Item* it : w.FindObjectsOfType<game::Item>(true)) {
            // The pick is a glide into the paw, not a flight: it is not swept.
            if (it->InPickTween()) {
                // Forgetting the position keeps the first check after the glide from sweeping a
                // line across it.
                last_.erase(it->gameObject()->InstanceId());
                continue;
            }
            if (it->transform()->parent()) {
                // Held: the paw swings it about between frames; what counts is that it is never in a wall.
                last_.erase(it->gameObject()->InstanceId());
                if (InsideStatic(it->transform()->position(), it->gameObject()))
                    Fail(it->gameObject()->name + " held out of walls", "inside one at " + At(it->transform()->position()));
                continue;
            }
            Track(it->gameObject()->name, it->gameObject(), it->transform()->position(), box, ItemState(*it));
        }
        if (game::Granny* g = game::Granny::instance.Get()) {
            // Followed 0.8 above her origin, so the sweep runs through her body and not along the
            // floor.
            Track("the granny", g->gameObject(), g->transform()->position() + glm::vec3(0, 0.8f, 0), box);
            glm::vec3 p = g->transform()->position();
            auto* agent = g->GetComponent<engine::NavMeshAgent>();
            // Standing counts only while she is free to wander; when she is following the player,
            // or her agent is off, the clock is held at zero.
            bool wandering = g->StartMove && g->Isplaying && !g->FollowPlayer && agent && agent->isActiveAndEnabled();
            // Measured from a fixed anchor, not from the last frame, so a slow drift still counts
            // as moving once it adds up to more than kStillRadius.
            if (!wandering || glm::distance(p, anchor_) > kStillRadius) {
                anchor_ = p;
                still_ = 0;
            } else {
                still_ += step;
                // Raised before the test, so the report that Fail prints includes the stand that
                // broke the rule.
                t_.longestStill = std::max(t_.longestStill, still_);
                if (still_ > kLongestPause)
                    Fail("the wandering granny never standing longer than " + std::to_string(kLongestPause) + " s",
                         "standing at " + At(p) + " for " + std::to_string(still_) + " s, heading for " +
                             At(g->runawayDestination) + (agent->isStopped ? " (stopped)" : "") +
                             (agent->hasPath() ? "" : " (no path)"));
            }
        }
    }

    // Prints the time actually played, which is less than asked after a stop or a failure. The
    // scene is unknown until the first Check, hence the "?".
    void Report() {
        std::cout << "walk: " << t_.seconds << " s in " << (scene_ ? scene_->name : std::string("?")) << ": " << t_.jumps
                  << " jumps, " << t_.sprints << " sprints, " << t_.picks << " picks, " << t_.throws << " throws, "
                  << t_.paws << " paws, " << t_.catches << " catches; longest wandering stand " << t_.longestStill
                  << " s" << std::endl;
    }

    enum class Mode { Roam, Seek, Hunt };
    Runner& r_;
    // A copy of the script line, so a failure can name its file and number.
    ScriptLine at_;
    std::mt19937 rng_;
    Tally t_;
    Mode mode_ = Mode::Roam;
    float segment_ = 0, moveX_ = 0, moveY_ = 0, lookX_ = 0, pitch_ = 0, holdFor_ = 0, doubleIn_ = -1;
    bool sprinting_ = false;
    uint64_t retrying_ = 0;
    // Last checked position by InstanceId: a point in the body for the cat and the granny, the
    // transform's position for items.
    std::map<uint64_t, glm::vec3> last_;
    const engine::Scene* scene_ = nullptr;
    uint64_t catId_ = 0;
    // Where the granny was when her current stand began; still_ is the time since then.
    glm::vec3 anchor_{0};
    float still_ = 0;
};

} // namespace

void AddWalkCommands(Runner& r) {
    // The draw also advances the engine's random state, so a second walk in the same script gets a
    // draw of its own.
    r.Add("walk", 1, 1, "walk SECONDS",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              // Seeded from the run's own random state, so `--seed` picks the walk.
              Walk walk(r, at, uint32_t(engine::Random::Range(0, 1 << 30)));
              walk.Run(ParseFloat(at, a[0]));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              // Zero and negative times are refused. A time under half a step passes, yet rounds
              // to no frames and only prints the report.
              if (!(ParseFloat(at, a[0]) > 0)) Runner::Bad(at, "walk needs a number of seconds above 0");
          });
}

} // namespace app
