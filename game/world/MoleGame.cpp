/*
 * Runs a timed whack-a-mole round driven by trigger events, named button methods and a
 * self-renewing chain of tweens. Entering the zone offers the play button; PlayGame starts the
 * countdown behind the instructions, and StartGame raises the first mole. From there a finished
 * rise schedules NextMole, which picks a mole and has ShowNextMole raise it, so the chain lives in
 * rise_ and one pending Invoke. EndMoles has to break both before another chain starts. Update
 * ends the round when time runs out, and StopGame resets the board.
 */
#include "game/world/MoleGame.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/world/MiniGameClock.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
} // namespace

// Invoke and CancelInvoke use the string "NextMole", so renaming it here means changing those
// calls too.
void MoleGame::Register(engine::TypeRegistry& r) {
    r.Add<MoleGame>("MoleGame")
        .Field("PlayBtn", &MoleGame::PlayBtn)
        .Field("TutorialPanel", &MoleGame::TutorialPanel)
        .Field("InGame", &MoleGame::InGame)
        .Field("Success", &MoleGame::Success)
        .Field("Moles", &MoleGame::Moles)
        .Field("Particles", &MoleGame::Particles)
        .Field("ScoreTxt", &MoleGame::ScoreTxt)
        .Field("time", &MoleGame::time)
        .Field("TimerTxt", &MoleGame::TimerTxt)
        .Field("Player", &MoleGame::Player)
        .Field("playerSpot", &MoleGame::playerSpot)
        .Field("clipPop", &MoleGame::clipPop)
        .Method("PlayBtnStatus", &MoleGame::PlayBtnStatus)
        .Method("PlayGame", &MoleGame::PlayGame)
        .Method("StartGame", &MoleGame::StartGame)
        .Method("StopGame", &MoleGame::StopGame)
        .Method("AddScore", &MoleGame::AddScore)
        .Method("ResetScore", &MoleGame::ResetScore)
        .Method("NextMole", &MoleGame::NextMole)
        .Method("ShowNextMole", &MoleGame::ShowNextMole);
    // Mole is registered along with its game, so one call covers both types.
    Mole::Register(r);
}

void MoleGame::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    catInZone_ = true;
    if (!isPlaying) PlayBtnStatus(true);
}

void MoleGame::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // Cleared before StopGame, which reads it to decide whether to move the cat to its spot.
    catInZone_ = false;
    PlayBtnStatus(false);
    StopGame();
}

void MoleGame::PlayBtnStatus(bool en) {
    Show(PlayBtn, en);
    Show(Particles, !en);
}

void MoleGame::PlayGame() {
    Show(PlayBtn, false);
    isPlaying = true;
    // Update counts down as soon as isPlaying is set, so time spent on the instructions comes out
    // of the 45 s.
    time = kGameTime;
    Show(TutorialPanel, true);
}

void MoleGame::StartGame() {
    MovePlayerToSpot();
    if (Player) Player->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Show(TutorialPanel, false);
    Show(InGame, true);
    GetFirstMoles();
}

void MoleGame::MovePlayerToSpot() {
    if (Player) engine::DOLocalMove(Player.Get(), playerSpot, 0.1f);
}

// Returns null for an index outside the list, so callers test the pointer instead of the range.
engine::Transform* MoleGame::MoleAt(int index) const {
    if (index < 0 || index >= int(Moles.size())) return nullptr;
    return Moles[size_t(index)].Get();
}

void MoleGame::GetFirstMoles() {
    // A chain still running from an earlier game would make two moles rise at a time.
    EndMoles();
    if (Moles.empty()) return;
    // The upper bound is exclusive: five moles give 0 to 4.
    curr = engine::Random::Range(0, int(Moles.size()));
    if (GameManager::instance) GameManager::instance->ItemGrabSound();
    if (engine::Transform* m = MoleAt(curr))
        rise_ = engine::DOLocalMoveY(m, kUp, kMoleMove).OnComplete(this, [this] { Invoke("NextMole", kMoleWait); });
}

void MoleGame::NextMole() {
    if (isPlaying) {
        int n = int(Moles.size());
        if (n < 2) {
            next = curr; // one mole: it stays the one that rises
        } else {
            // Uniform among the others: draw from n - 1 and skip the raised one.
            next = engine::Random::Range(0, n - 1);
            // With five moles and curr 2 the draw is 0 to 3: 0 and 1 stay, 2 becomes 3 and 3
            // becomes 4, so 2 cannot come up again.
            if (next >= curr) ++next;
        }
        ShowNextMole();
        return;
    }
    if (engine::Transform* m = MoleAt(curr)) engine::DOLocalMoveY(m, 0, kMoleMove);
}

void MoleGame::ShowNextMole() {
    CancelInvoke("ShowNextMole");
    if (GameManager::instance) GameManager::instance->ItemGrabSound();
    // With a single mole curr equals next, and lowering it would set two tweens against each other
    // on the same height.
    if (curr != next)
        if (engine::Transform* m = MoleAt(curr)) engine::DOLocalMoveY(m, 0, kMoleMove);
    if (engine::Transform* m = MoleAt(next))
        rise_ = engine::DOLocalMoveY(m, kUp, kMoleMove).OnComplete(this, [this] {
            // curr moves on once the rise is complete, so until then it still names the mole being
            // lowered. One round of the chain takes 0.3 s of rise plus 0.6 s of wait.
            curr = next;
            Invoke("NextMole", kMoleWait);
        });
}

void MoleGame::EndMoles() {
    // The rise goes first, since its completion would schedule another NextMole.
    rise_.Kill();
    CancelInvoke("NextMole");
    CancelInvoke("ShowNextMole");
    for (auto& m : Moles)
        if (m && m->localPosition().y != 0) engine::DOLocalMoveY(m.Get(), 0, kMoleMove);
}

void MoleGame::AddScore() {
    ++Score;
    Write(ScoreTxt, std::to_string(Score));
    if (GameManager::instance) {
        GameManager::instance->PlayBtnSound(clipPop);
        GameManager::instance->Vibrate();
    }
}

void MoleGame::ResetScore() {
    Score = 0;
    Write(ScoreTxt, "0");
}

void MoleGame::Update() {
    if (!isPlaying) return;
    float dt = engine::Time::deltaTime();
    if (time > 0) {
        // The last step may go below zero: 0.01 s left and a 0.016 s frame give -0.006, shown as
        // "00:00". The next frame then takes the ending below.
        if (std::isfinite(dt)) time -= dt;
        Write(TimerTxt, MiniGameClockText(time));
        return;
    }
    // Cleared so that the ending runs once per game.
    isPlaying = false;
    Show(Success, true);
    EndMoles();
}

void MoleGame::StopGame() {
    // Leaving the zone ends the game; the cat is not pulled back to the board for it.
    if (catInZone_) MovePlayerToSpot();
    time = kGameTime;
    isPlaying = false;
    Write(TimerTxt, MiniGameClockText(kGameTime));
    Show(TutorialPanel, false);
    Show(InGame, false);
    Show(Success, false);
    EndMoles();
    ResetScore();
}

// ---- Mole ----

void Mole::Register(engine::TypeRegistry& r) {
    r.Add<Mole>("Mole").Field("game", &Mole::game).Method("OnMouseDown", &Mole::OnMouseDown);
}

void Mole::OnMouseDown() {
    // Counts whether the mole is up or not, and after the end too: the board is that forgiving.
    if (game) game->AddScore();
}

} // namespace game
