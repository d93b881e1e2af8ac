/*
 * Checks audio sources, the clip catalog and the global pause through a recording backend. Tests
 * read from the recorder which cue was played, from which object path, at what volume and time.
 * How long a source plays depends on the length known for its clip, so tests run frames to just
 * before or after that length. Pause, volume and the catalog are global and are put back after
 * each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
constexpr float kStep = 0.05f;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Get());
        Project::Load(CATGAME_TEST_FIXTURES "/avfx");
        AudioClip::ResetCatalog();
        AddAudioSystems(world);
        rec = world.GetSystem<AudioSystem>()->Recording();
        // The recorder is borrowed from the audio system. A failed ASSERT in SetUp skips the test
        // body, so no test goes on with a null recorder.
        ASSERT_NE(rec, nullptr) << "headless runs record sounds by default";
    }
    void TearDown() override {
        AudioListener::pause = false;
        AudioListener::volume = 1;
        AudioClip::ResetCatalog();
        Project::Reset();
    }
    // The source sits on a child so that a recorded path, Cat/Mouth, has more than one part.
    AudioSource* MakeSource(const std::string& clip, bool playOnAwake = false) {
        GameObject* cat = world.CreateObject("Cat");
        GameObject* mouth = world.CreateObject("Mouth", cat->transform());
        mouth->SetActive(false); // fields first, then OnEnable sees them
        auto* s = mouth->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        mouth->SetActive(true);
        return s;
    }
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) world.Frame(kStep);
    }
    World world;
    RecordingAudioBackend* rec = nullptr;
};
} // namespace

TEST_F(AudioTest, OneShotIsRecordedWithSourcePathClipAndTime) {
    AudioSource* s = MakeSource("");
    Run(0.5f);
    s->volume = 0.5f;
    s->PlayOneShot("meow", 0.5f);
    ASSERT_EQ(rec->Entries().size(), 1u);
    const auto& e = rec->Entries()[0];
    EXPECT_EQ(e.kind, AudioCueKind::PlayOneShot);
    EXPECT_EQ(e.cue.source, "Cat/Mouth");
    EXPECT_EQ(e.cue.clip, "meow");
    // Source volume 0.5 times the one-shot's own 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(e.cue.volume, 0.25f);
    EXPECT_NEAR(e.cue.time, 0.5, 1e-6);
    EXPECT_TRUE(s->isPlaying()) << "a one-shot sounds on its source";
    Run(1.3f); // meow lasts 1.25 s
    EXPECT_FALSE(s->isPlaying());

    // A muted play is still recorded, with volume 0.
    s->mute = true;
    s->PlayOneShot("pop");
    EXPECT_FLOAT_EQ(rec->Entries().back().cue.volume, 0.0f);
}

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthUnlessLooping) {
    struct Case {
        const char* clip;
        bool loop;
        float after;
        bool playing;
    };
    const Case cases[] = {
        {"pop", false, 0.45f, true},  {"pop", false, 0.55f, false},
        {"pop", true, 2.0f, true},    {"unlisted_hiss", false, 0.95f, true},
        {"unlisted_hiss", false, 1.05f, false}, // default length 1 s
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.clip);
        s->loop = c.loop;
        s->Play();
        Run(c.after);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.clip << " after " << c.after;
        DestroyImmediate(s->gameObject()->parent());
    }
}

TEST_F(AudioTest, UnlistedClipWarnsOnceAndIsShared) {
    LogCapture logs;
    auto a = AudioClip::Find("granny_shout");
    auto b = AudioClip::Find("granny_shout");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FLOAT_EQ(a->length(), AudioClip::kDefaultLength);
    int warnings = 0;
    // The comparison adds 1 for each line that names the clip, so the second Find must log
    // nothing.
    for (auto& l : logs.Lines()) warnings += l.text.find("granny_shout") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FLOAT_EQ(AudioClip::Find("footstep")->length(), 0.2f);
    EXPECT_EQ(AudioClip::Find(""), nullptr);
}

TEST_F(AudioTest, GlobalPauseHoldsEverySource) {
    AudioSource* s = MakeSource("pop");
    s->Play();
    Run(0.2f);
    AudioListener::pause = true;
    Run(2.0f);
    EXPECT_TRUE(s->isPlaying());
    // The place stays at 0.2 s through the 2 s pause, and the last 0.35 s then brings it to 0.55
    // s, just past the end of 'pop'.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    AudioSource* menu = MakeSource("pop");
    menu->ignoreListenerPause = true;
    menu->Play();
    Run(0.6f);
    EXPECT_FALSE(menu->isPlaying()) << "menu sounds run through the pause";

    AudioListener::pause = false;
    Run(0.35f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SourcePauseStopAndPlayOnAwake) {
    AudioSource* s = MakeSource("meow", /*playOnAwake=*/true);
    EXPECT_EQ(rec->Count(AudioCueKind::Play, "meow"), 1);
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // This wait is longer than the 1.25 s clip, so the source would have ended if pausing did not
    // hold its time.
    Run(2.0f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying()) << "a paused source keeps its place";

    // Disabling stops; each enable plays again.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->Count(AudioCueKind::Stop), 1);
    s->gameObject()->SetActive(false);
    // Enabling the component while its object is inactive must not play. Only the activation below
    // does, so the count is 2 and not 3.
    s->SetEnabled(true);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(rec->Count(AudioCueKind::Play, "meow"), 2);

    EXPECT_EQ(rec->Count(AudioCueKind::Pause), 1);
    EXPECT_EQ(rec->Count(AudioCueKind::UnPause), 1);
}

TEST_F(AudioTest, DisabledSourceDoesNotPlay) {
    AudioSource* s = MakeSource("pop");
    s->SetEnabled(false);
    // Cleared after disabling, so cues from the setup cannot be mistaken for a play that should
    // have been refused.
    rec->Clear();
    LogCapture logs;
    s->Play();
    s->PlayOneShot("meow");
    EXPECT_TRUE(rec->Entries().empty());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Cat/Mouth"));
}

TEST_F(AudioTest, SceneDataFillsTheSource) {
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/avfx/scenes/game.yaml");
    auto* s = world.FindByPath("Chest/Lid")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "pop");
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake: false";
    s->Play();
    EXPECT_EQ(rec->Entries().back().cue.source, "Chest/Lid");
}

TEST_F(AudioTest, BadCatalogIsRefusedAndKeepsKnownClips) {
    AudioClip::Register("purr", 3);
    std::string path = testing::TempDir() + "/bad_audio.yaml";
    {
        // The inner scope closes the file, so its text is written out before LoadCatalog reads it.
        std::ofstream f(path);
        f << "clips:\n  hiss: 0.3\n  crash: -1\n";
    }
    try {
        AudioClip::LoadCatalog(path);
        ADD_FAILURE() << "a negative length was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("bad_audio.yaml:3:"), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(AudioClip::Find("purr")->length(), 3.0f);
    LogCapture logs;
    EXPECT_FLOAT_EQ(AudioClip::Find("hiss")->length(), AudioClip::kDefaultLength) << "nothing of a bad file is taken";
}

// A headless run keeps the recorder for hours of play: it must not grow without end.
TEST(AudioRecorder, KeepsOnlyTheLatestCues) {
    RecordingAudioBackend r;
    // Three times the limit plus 7 forces old entries out more than once and ends off a round
    // number.
    const size_t played = RecordingAudioBackend::kMaxEntries * 3 + 7;
    for (size_t i = 0; i < played; ++i) r.PlayOneShot(AudioCue{"Cat", "step" + std::to_string(i)});
    EXPECT_LE(r.Entries().size(), RecordingAudioBackend::kMaxEntries);
    // The lower bound allows old entries to be dropped in batches of up to half the limit, rather
    // than one by one.
    EXPECT_GE(r.Entries().size(), RecordingAudioBackend::kMaxEntries / 2);
    EXPECT_EQ(r.Entries().back().cue.clip, "step" + std::to_string(played - 1));
    // Counts still cover every cue played.
    EXPECT_EQ(r.Count(AudioCueKind::PlayOneShot, "step0"), 1);
    // This total cannot come from the entries, since at most kMaxEntries of them remain.
    EXPECT_EQ(r.Count(AudioCueKind::PlayOneShot), int(played));
    EXPECT_EQ(r.Count(AudioCueKind::Play), 0);
    r.Clear();
    EXPECT_EQ(r.Count(AudioCueKind::PlayOneShot), 0);
}
