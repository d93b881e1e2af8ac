/*
 * Exercises the desktop front end in layers. The geometry, mesh, sound, input, timing and PNG
 * tests feed values straight to the code under test and check the numbers that come back, with no
 * window. The DesktopDisplay tests open a real window, let the renderer or the demo save a PNG,
 * then read that file back and compare pixels at places worked out from the same layout functions.
 * They skip when DISPLAY is unset. Layout rects hold x, y, width and height with y counted from
 * the bottom, which is why pixels are fetched with PixelFromBottom.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "app/desktop/DesktopMain.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/InputEvents.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/ServicesOverlay.h"
#include "app/desktop/SynthAudio.h"
#include "app/desktop/UiGeometry.h"
#include "app/desktop/Window.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/World.h"
#include "services/ServicesModule.h"
#include "services/mediation/MediationSdk.h"
#include "services/sandbox/Sandbox.h"

namespace fs = std::filesystem;
using namespace app::desktop;

namespace {

// Builds a path and creates nothing, so the caller writes the file and removes it. The process id
// keeps two test runs at the same time from sharing files; within one run the same name gives the
// same path.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("desktop-" + std::to_string(::getpid()) + "-" + name);
}

// Compares red, green and blue in 8-bit steps and leaves alpha out. A channel of 0.85 becomes 217,
// so a tolerance of 6 accepts 211 to 223. The pixel must not be null, which is what
// PixelFromBottom gives outside the image.
bool Near(const std::uint8_t* px, glm::vec4 c, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(px[i]) - int(std::lround(c[i] * 255))) > tolerance) return false;
    return true;
}

} // namespace

// ---- UI geometry -----------------------------------------------------------

TEST(DesktopUiGeometry, FillCoversItsShareOfTheRect) {
    struct Case {
        int method;
        float amount;
        int origin;
        bool clockwise;
        // The part of the rect's area that the triangles should cover, after the amount has been
        // limited to 0..1.
        float share;
    };
    // The odd rows pin the edge cases: FillNone ignores its amount and covers the whole rect, 1.7
    // counts as 1, -1 counts as 0, and NaN draws nothing.
    const Case cases[] = {
        {FillNone, 0.3f, 0, true, 1.0f},          {FillHorizontal, 0.6f, 0, true, 0.6f},
        {FillHorizontal, 0.6f, 1, true, 0.6f},    {FillVertical, 0.25f, 1, true, 0.25f},
        {FillRadial360, 0.25f, 0, true, 0.25f},   {FillRadial360, 0.25f, 1, false, 0.25f},
        {FillRadial360, 0.25f, 2, true, 0.25f},   {FillRadial360, 0.25f, 3, false, 0.25f},
        {FillRadial360, 0.5f, 0, true, 0.5f},     {FillRadial360, 0.75f, 2, false, 0.75f},
        {FillRadial180, 0.5f, 0, true, 0.5f},     {FillRadial180, 0.5f, 3, false, 0.5f},
        {FillRadial90, 0.5f, 0, true, 0.5f},      {FillRadial90, 0.5f, 2, false, 0.5f},
        {FillRadial360, 1.0f, 0, true, 1.0f},     {FillRadial360, 0.0f, 0, true, 0.0f},
        {FillHorizontal, 1.7f, 0, true, 1.0f},    {FillHorizontal, -1.0f, 0, true, 0.0f},
        {FillRadial360, NAN, 0, true, 0.0f},
    };
    const glm::vec4 rect(100, 50, 200, 80); // not square: shares must hold in the rect's own space
    for (const Case& c : cases) {
        auto tris = FillTriangles(rect, c.method, c.amount, c.origin, c.clockwise);
        // A horizontal fill of 0.6 must cover 0.6 * 200 * 80 = 9600 square pixels, give or take
        // one.
        EXPECT_NEAR(TrianglesArea(tris), c.share * 200 * 80, 1.0f)
            << "method " << c.method << " amount " << c.amount << " origin " << c.origin;
        // Area alone would also accept a shape of the right size in the wrong place, so the
        // corners must stay within x 100..300 and y 50..130.
        for (const UiVertex& v : tris) {
            EXPECT_GE(v.position.x, 100 - 1e-3f);
            EXPECT_LE(v.position.x, 300 + 1e-3f);
            EXPECT_GE(v.position.y, 50 - 1e-3f);
            EXPECT_LE(v.position.y, 130 + 1e-3f);
        }
    }
}

TEST(DesktopUiGeometry, RadialQuarterSweepsTheRightWay) {
    // From the bottom, a quarter turn clockwise (seen on screen, y up) covers the bottom-left
    // quarter of the square around the centre; counter-clockwise the bottom-right.
    const glm::vec4 rect(0, 0, 100, 100);
    // The plain mean of the corners, not weighted by area, is enough to tell left from right:
    // corners on the centre line pull the mean towards 50 but not across it. An empty list gives
    // NaN, which fails both comparisons below.
    auto centroidX = [](const std::vector<UiVertex>& t) {
        float sum = 0;
        for (const UiVertex& v : t) sum += v.position.x;
        return sum / static_cast<float>(t.size());
    };
    EXPECT_LT(centroidX(FillTriangles(rect, FillRadial360, 0.25f, 0, true)), 50.0f);
    EXPECT_GT(centroidX(FillTriangles(rect, FillRadial360, 0.25f, 0, false)), 50.0f);
    // Horizontal from the right keeps the right part of the UVs.
    auto right = FillTriangles(rect, FillHorizontal, 0.3f, 1, true);
    // A fill of 0.3 from the right covers the last three tenths of the width, so u starts at 1 -
    // 0.3 = 0.7. Were u to start at 0, the picture would slide as the bar fills.
    for (const UiVertex& v : right) EXPECT_GE(v.uv.x, 0.7f - 1e-5f);
}

TEST(DesktopUiGeometry, TextAlignsInItsRect) {
    const glm::vec4 rect(10, 20, 200, 100);
    const glm::vec2 size(50, 20);
    // Alignments run row by row from the top left. With y up, the top row is 20 + 100 - 20 = 100,
    // the middle 20 + (100 - 20) / 2 = 60 and the bottom 20; the columns are 10, 10 + (200 - 50) /
    // 2 = 85 and 10 + 200 - 50 = 160.
    const glm::vec2 expected[9] = {{10, 100}, {85, 100}, {160, 100}, {10, 60}, {85, 60},
                                   {160, 60}, {10, 20},  {85, 20},   {160, 20}};
    for (int a = 0; a < 9; ++a) EXPECT_EQ(AlignInRect(rect, size, a), expected[a]) << "alignment " << a;
    // An alignment outside 0..8, on either side, falls back to the top left.
    EXPECT_EQ(AlignInRect(rect, size, 42), expected[0]);
    EXPECT_EQ(AlignInRect(rect, size, -1), expected[0]);
    // Text bigger than its rect overflows evenly around the centre, on whole pixels.
    EXPECT_EQ(AlignInRect({0, 0, 11, 11}, {20, 20}, 4), glm::vec2(-4, -4));
}

// ---- Primitive meshes ------------------------------------------------------

TEST(DesktopPrimitives, ShapesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        MeshKind kind;
        glm::vec3 lo, hi;
        // Whether the shape encloses a volume. It decides how "outwards" is judged and whether the
        // edges are checked for gaps.
        bool closed;
    };
    const Case cases[] = {
        {MeshKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {MeshKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    // Flat kinds are built at detail 0 alone; round ones must pass at each level, since a coarse
    // mesh can have a gap that the full one lacks.
    for (const Case& c : cases)
      for (int detail = 0; detail < (IsRound(c.kind) ? kDetailLevels : 1); ++detail) {
        SCOPED_TRACE("mesh kind " + std::to_string(int(c.kind)) + " detail " + std::to_string(detail));
        MeshData m = BuildPrimitive(c.kind, detail);
        ASSERT_FALSE(m.indices.empty());
        // Starting far outside the shape on the wrong sides lets the first vertex replace both
        // bounds.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::length(v.smoothNormal), 1.0f, 1e-4f);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-4f) << int(c.kind);
            EXPECT_NEAR(hi[i], c.hi[i], 1e-4f) << int(c.kind);
        }
        int inward = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      d = m.vertices[m.indices[i + 2]].position;
            // The cross product points to the side from which the triangle runs counter-clockwise.
            // Its length is twice the area, so a collapsed triangle at a pole gives about zero and
            // passes the small negative limit below.
            glm::vec3 face = glm::cross(b - a, d - a);
            // Closed shapes are centred on the origin, so a triangle's own centre serves as its
            // outward direction. The flat sheets pass through the origin, where that product would
            // be zero whichever way they faced, so they use the vertex normal.
            glm::vec3 out = c.closed ? (a + b + d) / 3.0f : m.vertices[m.indices[i]].normal;
            if (glm::dot(face, out) < -1e-7f) ++inward;
        }
        // Back-face outlines depend on every triangle being counter-clockwise from outside.
        EXPECT_EQ(inward, 0);
        // A sheet has a border whose edges belong to one triangle, so the balance below would not
        // come out at zero.
        if (!c.closed) continue;
        // Closed means closed: every edge of a triangle with area is met by another one running
        // the other way (rings of different lengths are zipped without gaps or overlaps).
        auto key = [](glm::vec3 p) { return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)); };
        // Keyed by rounded position, not by vertex index: corners that share a place but differ in
        // normal or UV, as on a box, are separate vertices and would look like gaps.
        std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            decltype(key({})) k[3];
            for (int e = 0; e < 3; ++e) k[e] = key(m.vertices[m.indices[i + e]].position);
            if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue; // a pole's empty corner
            // Take an edge from A to B. One triangle leaves AB at 1 and BA at -1; a neighbour
            // running from B to A brings both back to 0. A missing neighbour leaves 1 and -1, and
            // a second triangle running the same way leaves 2 and -2.
            for (int e = 0; e < 3; ++e) {
                ++edges[{k[e], k[(e + 1) % 3]}];
                --edges[{k[(e + 1) % 3], k[e]}];
            }
        }
        // A bad edge is counted once for each direction, so this is not the number of gaps; zero
        // is the value that matters.
        int open = 0;
        for (const auto& [edge, balance] : edges) open += balance != 0;
        EXPECT_EQ(open, 0);
    }
}

// How far inside the true round surface (radius 0.5, Y the axis) the flat faces of a round mesh
// reach, per unit radius: measured at every edge's middle and every triangle's centre.
float RoundMeshError(MeshKind kind, int detail) {
    MeshData m = BuildPrimitive(kind, detail);
    // Depth is a fraction of the radius: a point 0.49 from the axis gives 1 - 0.49 / 0.5 = 0.02,
    // and one on the true surface gives 0.
    auto depth = [&](glm::vec3 p) {
        if (kind == MeshKind::Cylinder) {
            // Without this, points on the caps near the axis would read as almost a full radius
            // deep and hide the error of the side wall.
            if (std::fabs(p.y) > 0.999f) return 0.0f; // the flat caps
            return 1.0f - glm::length(glm::vec2(p.x, p.z)) / 0.5f;
        }
        // The capsule's half balls are centred at y = 0.5 and y = -0.5. Taking the clamped part
        // away turns y = 0.8 into 0.3 and y = 0.2 into 0, so one sphere formula serves the ends
        // and the straight middle. For a sphere the gap is 0 and y stays as it is.
        float halfGap = kind == MeshKind::Capsule ? 0.5f : 0.0f;
        p.y -= std::clamp(p.y, -halfGap, halfGap); // the capsule's straight middle
        return 1.0f - glm::length(p) / 0.5f;
    };
    float worst = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        for (glm::vec3 p : {(a + b) * 0.5f, (b + c) * 0.5f, (a + c) * 0.5f, (a + b + c) / 3.0f}) worst = std::max(worst, depth(p));
    }
    return worst;
}

TEST(DesktopPrimitives, DetailKeepsRoundOutlinesWithinHalfAPixel) {
    // Indexed by detail level, then by kind in the order of the array below. Values are fractions
    // of the radius, so multiplying by a radius in pixels gives the dip in pixels: 0.01 on a 20 px
    // ball is 0.2 px.
    float error[kDetailLevels][3];
    const MeshKind round[] = {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder};
    for (int d = 0; d < kDetailLevels; ++d)
        for (int k = 0; k < 3; ++k) error[d][k] = RoundMeshError(round[k], d);
    for (int k = 0; k < 3; ++k)
        for (int d = 1; d < kDetailLevels; ++d) EXPECT_GT(error[d][k], error[d - 1][k]) << "coarser levels are coarser";

    // The full meshes reach no deeper than a plain 32 x 16 grid would, with shorter rings
    // near the poles, and cost fewer triangles.
    const float grid = 1.0f - std::pow(std::cos(3.14159265f / 32), 2.0f);
    // Sphere and capsule alone, as a cylinder has no poles to save triangles at. A plain 32 x 16
    // grid costs 32 * 16 * 2 = 1024 triangles, and one more ring for the capsule's middle brings
    // it to 1088.
    for (int k = 0; k < 2; ++k) {
        // One step of that grid spans pi / 16 both around and up, so the middle of a face falls
        // short by cos(pi / 32) twice over, about 0.0096 of the radius.
        EXPECT_LE(error[0][k], grid + 1e-5f) << int(round[k]);
        EXPECT_LT(BuildPrimitive(round[k], 0).indices.size() / 3, k == 0 ? 1024u : 1088u) << int(round[k]);
    }

    // Level 0 is the finest. Starting from the coarsest lets the first radius pass with any valid
    // level.
    int last = kDetailLevels - 1;
    // The radii must stay in rising order, because each result is compared with the one before it.
    for (float radius : {0.0f, 0.5f, 2.0f, 3.3f, 3.5f, 7.0f, 7.6f, 12.0f, 13.0f, 13.5f, 20.0f, 29.0f, 29.5f, 100.0f, 1e4f}) {
        int d = DetailForScreenRadius(radius);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, kDetailLevels);
        EXPECT_LE(d, last) << "a bigger shape never gets a coarser mesh (radius " << radius << ")";
        last = d;
        // The full mesh is what there was before; only a coarser one has to earn its place.
        for (int k = 0; d > 0 && k < 3; ++k)
            EXPECT_LE(radius * error[d][k], 0.5f) << "radius " << radius << " px, kind " << int(round[k]) << ", detail " << d;
    }
    // Small shapes do get the cheap meshes; near ones keep the full one.
    EXPECT_EQ(RoundSegments(DetailForScreenRadius(2.0f)), 8);
    EXPECT_EQ(RoundSegments(DetailForScreenRadius(10.0f)), 16);
    EXPECT_EQ(RoundSegments(DetailForScreenRadius(20.0f)), 24);
    EXPECT_EQ(RoundSegments(DetailForScreenRadius(100.0f)), 32);
    // A size that is not a finite number gets the full mesh, so a bad value costs triangles and
    // not visible corners.
    EXPECT_EQ(DetailForScreenRadius(NAN), 0);
    EXPECT_EQ(DetailForScreenRadius(INFINITY), 0);
}

// ---- Synthesized sound -----------------------------------------------------

TEST(DesktopSynth, ClipNamesPickShapes) {
    // The word that picks a shape may sit anywhere in the name and in either case, as in
    // "CatMeow2" and "GEM". A name without a known word, such as "whoosh", gets the Soft shape.
    const std::pair<const char*, SynthShape> cases[] = {
        {"UI_Button_Click", SynthShape::Blip}, {"pop", SynthShape::Blip},         {"CatMeow2", SynthShape::Meow},
        {"footstep_wood", SynthShape::Step},   {"GrannyShout", SynthShape::Shout}, {"scream", SynthShape::Shout},
        {"coin_pickup", SynthShape::Chime},    {"GEM", SynthShape::Chime},        {"vase_break", SynthShape::Crash},
        {"glass", SynthShape::Crash},          {"Music_Menu", SynthShape::Music}, {"bg_house", SynthShape::Music},
        {"whoosh", SynthShape::Soft},          {"", SynthShape::Soft},
    };
    for (auto [name, shape] : cases) EXPECT_EQ(ShapeForClip(name), shape) << name;
}

TEST(DesktopSynth, ClipsAreDeterministicAudibleAndInRange) {
    for (const char* name : {"click", "meow", "step", "granny", "coin", "crash", "music_loop", "whoosh"}) {
        std::vector<float> a = Synthesize(name), b = Synthesize(name);
        EXPECT_EQ(a, b) << name;
        // Case must not change the samples either: "MEOW" has to give exactly the clip of "meow".
        // The other names are simply made once more.
        EXPECT_EQ(Synthesize(name), Synthesize(std::string(name) == "meow" ? "MEOW" : name)) << name;
        // With no length given, the clip lasts its shape's default seconds, rounded to whole
        // samples.
        ASSERT_EQ(a.size(), static_cast<size_t>(std::lround(DefaultSeconds(ShapeForClip(name)) * kAudioRate))) << name;
        double energy = 0;
        float peak = 0;
        for (float s : a) {
            // This has to come before the peak: std::max keeps the old peak when compared with
            // NaN, so a broken sample would otherwise slip past the range check.
            ASSERT_TRUE(std::isfinite(s)) << name;
            energy += double(s) * s;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(std::sqrt(energy / a.size()), 0.02) << name << " is nearly silent";
    }
    // The name feeds the sound as well as the shape, so two meows with different names do not
    // sound alike.
    EXPECT_NE(Synthesize("meow_a"), Synthesize("meow_b"));
    EXPECT_EQ(Synthesize("pop", 0.5f).size(), static_cast<size_t>(kAudioRate / 2));
    // A length that is not a number falls back to the shape's default.
    EXPECT_EQ(Synthesize("pop", NAN).size(), Synthesize("pop").size());
    // Lengths are capped at 120 seconds, which keeps a wild value from asking for billions of
    // samples.
    EXPECT_EQ(Synthesize("pop", 1e9f).size(), static_cast<size_t>(120 * kAudioRate));
    // A loop ends where it starts: no click at the seam.
    std::vector<float> music = Synthesize("music");
    EXPECT_LT(std::fabs(music.back() - music.front()), 0.02f);
}

TEST(DesktopMixer, MixesLoopsStopsAndPauses) {
    AudioMixer mixer; // never opened: mixing works without a device
    mixer.Play(1, std::vector<float>(10, 0.25f), 1.0f, false);
    // At half volume this loop adds 0.25 and -0.25 in turn, on top of the steady 0.25 of the first
    // voice.
    mixer.Play(2, std::vector<float>{0.5f, -0.5f}, 0.5f, true);
    float out[16];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f - 0.25f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    // Four of the ten one-shot samples are gone, so six remain, at out[0] to out[5]. The loop is
    // back at its start: out[5] is 0.25 - 0.25, and out[6] is the loop's 0.25 alone.
    mixer.Mix(out, 16); // the one-shot runs out part way and is dropped; the loop wraps
    EXPECT_FLOAT_EQ(out[5], 0.25f - 0.25f);
    EXPECT_FLOAT_EQ(out[6], 0.25f);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));

    mixer.PauseAll(true);
    // Mix has to write silence over the buffer while paused; the 0.25 of the loop is still in
    // out[0] from the call before.
    mixer.Mix(out, 3);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    mixer.PauseAll(false);
    // The loop has played 20 samples, an even number, so a positive one is due. Had the three
    // paused samples moved it on, this would read -0.25.
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f); // paused voices held their place

    mixer.SetMuted(true);
    mixer.Mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    mixer.SetMuted(false);

    // Playing on a busy id replaces the clip; loud sums are clipped.
    mixer.Play(2, std::vector<float>(4, 0.9f), 1.0f, false);
    // A volume of NaN must count as silence; otherwise it would spread through the sum and spoil
    // the other voices.
    mixer.Play(3, std::vector<float>(4, 0.9f), NAN, false);
    mixer.Play(4, std::vector<float>(4, 0.9f), 1.0f, false);
    // Voices 2 and 4 add up to 1.8, which is limited to 1. The old loop on id 2 no longer plays.
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    mixer.Stop(4);
    // Exactly 0.9 is left from voice 2, which shows that voice 3 adds nothing and that the limit
    // applied to the sum, not to the voices themselves.
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.9f);
    // An empty clip is not started even when asked to loop, as there is no sample to wrap round
    // to.
    mixer.Play(5, std::vector<float>{}, 1.0f, true);
    EXPECT_FALSE(mixer.IsPlaying(5));
}

TEST(DesktopMixer, MissingDeviceIsOnlyAWarning) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Set up before Open, so that the warning is logged while the capture is listening.
    engine::LogCapture log;
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open(false));
    EXPECT_FALSE(mixer.HasDevice());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "playing silently"));
    // Voices are still tracked without a device, so game code that waits for a clip with IsPlaying
    // sees it start.
    mixer.Play(1, Synthesize("pop"));
    EXPECT_TRUE(mixer.IsPlaying(1));
    ::unsetenv("SDL_AUDIODRIVER");

    AudioMixer muted;
    // False from Open is not by itself a failure: asking for a muted mixer returns it too, here
    // with the driver setting already removed.
    EXPECT_FALSE(muted.Open(true));
    EXPECT_TRUE(muted.Muted());
}

// ---- Input -----------------------------------------------------------------

TEST(DesktopInput, EventsBecomeFrameInput) {
    InputPump pump;
    const glm::ivec2 window(640, 360), pixels(1280, 720); // a 2x display
    auto key = [](Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    };
    // A frame runs in a fixed order: BeginFrame clears what belongs to the last frame, Apply takes
    // the events one by one, EndFrame closes it, and Current is read after that.
    pump.BeginFrame();
    pump.Apply(key(SDL_KEYDOWN, SDL_SCANCODE_W), window, pixels);
    pump.Apply(key(SDL_KEYDOWN, SDL_SCANCODE_D), window, pixels);
    pump.Apply(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), window, pixels);
    pump.Apply(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), window, pixels);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 60;
    pump.Apply(motion, window, pixels);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8, so bytes beyond ASCII must reach the frame unchanged.
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "Mi\xC3\xA1u");
    pump.Apply(typed, window, pixels);
    pump.EndFrame();
    const FrameInput& a = pump.Current();
    EXPECT_EQ(a.text, "Mi\xC3\xA1u");
    // W and D together would give (1, 1), which is longer than a single key's move. It is scaled
    // to length 1, about 0.707 on each axis, so running diagonally is no faster.
    EXPECT_NEAR(a.move.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(a.move.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(a.jumpPressed);
    EXPECT_TRUE(a.sprintHeld);
    EXPECT_EQ(a.mousePosition, glm::vec2(200, 720 - 120)); // pixels, from the bottom
    EXPECT_EQ(a.look, glm::vec2(0));                       // no right button held

    // Next frame: held keys stay, "pressed" does not; a repeat is not a new press.
    pump.BeginFrame();
    EXPECT_TRUE(pump.Current().text.empty());
    pump.Apply(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true), window, pixels);
    pump.Apply(key(SDL_KEYUP, SDL_SCANCODE_D), window, pixels);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    // The press comes ahead of the motion within this frame, so the drag already counts as a look;
    // in the frame before, with no right button down, look stayed at zero.
    pump.Apply(right, window, pixels);
    // Relative motion is doubled for the 2x display and its y is turned to point up: (5, 3)
    // becomes (10, -6).
    motion.motion.xrel = 5;
    motion.motion.yrel = 3;
    pump.Apply(motion, window, pixels);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window from the top left: 0.25 * 1280 = 320
    // across, and (1 - 0.25) * 720 = 540 up from the bottom.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    pump.Apply(finger, window, pixels);
    pump.EndFrame();
    const FrameInput& b = pump.Current();
    EXPECT_FALSE(b.jumpPressed);
    EXPECT_TRUE(b.KeyUp(Key::D));
    // With D released, W alone is back at full length; the diagonal's 0.707 must not linger.
    EXPECT_EQ(b.move, glm::vec2(0, 1));
    EXPECT_TRUE(b.mouseDown[MouseRight]);
    EXPECT_EQ(b.look, glm::vec2(10, -6));
    ASSERT_EQ(b.touches.size(), 1u);
    EXPECT_EQ(b.touches[0].fingerId, 7);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(b.touches[0].position, glm::vec2(320, 540));

    // Losing focus drops held keys, whose releases we would never see.
    pump.BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pump.Apply(focus, window, pixels);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Apply(quit, window, pixels);
    pump.EndFrame();
    EXPECT_TRUE(pump.Current().focusLost);
    EXPECT_TRUE(pump.Current().quitRequested);
    // W went down in the first frame and no key-up event was sent for it, so the loss of focus is
    // what lets it go.
    EXPECT_FALSE(pump.Current().KeyHeld(Key::W));
    EXPECT_EQ(pump.Current().move, glm::vec2(0));
}

// ---- Frame stats, PNG ------------------------------------------------------

TEST(DesktopFrameStats, PercentilesByNearestRank) {
    FrameStats s;
    EXPECT_EQ(s.Percentile(50), 0.0);
    // Added from high to low, so the right answers depend on sorting. With the samples 1 to 100,
    // the p-th percentile by nearest rank is p itself.
    for (int i = 100; i >= 1; --i) s.Add(i);
    // NaN and negative times are dropped, so the count below stays at 100 and the ranks do not
    // shift.
    s.Add(NAN);
    s.Add(-3);
    EXPECT_EQ(s.Count(), 100u);
    EXPECT_EQ(s.Percentile(50), 50.0);
    EXPECT_EQ(s.Percentile(90), 90.0);
    EXPECT_EQ(s.Percentile(99), 99.0);
    EXPECT_EQ(s.Max(), 100.0);
    EXPECT_EQ(s.Report(), "frames 100  p50 50.00 ms  p90 90.00 ms  p99 99.00 ms  max 100.00 ms");
}

TEST(DesktopPng, RoundTripsAndReportsBadFiles) {
    Image img;
    img.width = 3;
    img.height = 2;
    // Two rows of three RGBA pixels, top row first. The second row has alphas of 4, 8 and 12, so a
    // writer that dropped or multiplied in alpha would not pass.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    fs::path path = TempFile("rt.png");
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), img, error)) << error;
    Image back;
    ASSERT_TRUE(ReadPng(path.string(), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_EQ(back.PixelFromBottom(0, 1)[0], 255); // the top row
    // Columns run from 0 to 2, so 3 is just past the edge and gives null instead of a pixel from
    // the next row.
    EXPECT_EQ(back.PixelFromBottom(3, 0), nullptr);

    fs::path junk = TempFile("junk.png");
    { std::FILE* f = std::fopen(junk.c_str(), "wb"); std::fputs("not a png at all", f); std::fclose(f); }
    // A marker value: a failed read must leave the caller's image as it was.
    back.width = 99;
    EXPECT_FALSE(ReadPng(junk.string(), back, error));
    EXPECT_NE(error.find(junk.string()), std::string::npos);
    EXPECT_EQ(back.width, 99); // untouched on failure
    EXPECT_FALSE(WritePng("/no/such/dir/x.png", img, error));
    EXPECT_NE(error.find("/no/such/dir/x.png"), std::string::npos);
    fs::remove(path);
    fs::remove(junk);
}

TEST(DesktopSprites, SwatchesAreStablePerName) {
    EXPECT_EQ(SwatchPixels("paw_icon"), SwatchPixels("paw_icon"));
    EXPECT_NE(SwatchPixels("paw_icon"), SwatchPixels("heart"));
    EXPECT_EQ(SwatchPixels("").size(), 16u * 16u * 4u);
    EXPECT_EQ(FindFont({"/no/such/font.ttf", ""}), "");
}

// ---- On a display (the desktop.xvfb test runs these under Xvfb) ------------

TEST(DesktopDisplay, DemoScreenshotShowsTheScene) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    fs::path shot = TempFile("demo.png");
    app::Options o;
    o.mute = true;
    o.screenshot = shot.string();
    o.screenshotAfter = 0.3;
    ASSERT_EQ(RunDemo(o), 0);

    Image img;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.string(), img, error)) << error;
    ASSERT_GT(img.width, 100);
    ASSERT_GT(img.height, 100);
    std::set<std::uint32_t> colours;
    // Looks at one pixel in 97. As 97 does not divide common widths such as 1280, the samples
    // drift across the columns instead of following one. Each colour is packed into a single
    // number, without alpha.
    for (size_t i = 0; i < img.rgba.size(); i += 4 * 97)
        colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the screenshot is (nearly) one colour";

    glm::vec4 marker = DemoMarkerRect(img.width, img.height);
    const std::uint8_t* centre = img.PixelFromBottom(int(marker.x + marker.z / 2), int(marker.y + marker.w / 2));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(Near(centre, kDemoMarkerColor)) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);

    // The bar is filled from the left up to its fill amount.
    glm::vec4 bar = DemoBarRect(img.width, img.height);
    int y = int(bar.y + bar.w / 2);
    // Halfway along the filled part, and on the next line halfway along the empty part, both well
    // clear of the boundary. A fill of 0.6 would be probed at 0.3 and 0.8 of the width.
    EXPECT_TRUE(Near(img.PixelFromBottom(int(bar.x + bar.z * kDemoBarFill * 0.5f), y), kDemoBarColor));
    EXPECT_TRUE(Near(img.PixelFromBottom(int(bar.x + bar.z * (kDemoBarFill + 1) * 0.5f), y), kDemoBarBackColor));

    // The title's glyphs are there: white pixels in its rect, over the dark panel.
    glm::vec4 title = DemoTitleRect(img.width, img.height);
    int white = 0, dark = 0;
    for (int py = int(title.y); py < int(title.y + title.w); ++py)
        for (int px = int(title.x); px < int(title.x + title.z); ++px) {
            const std::uint8_t* p = img.PixelFromBottom(px, py);
            // All three channels must pass, so coloured pixels and the blended edges of the glyphs
            // count as neither white nor dark. The null check covers a rect that reaches past the
            // image.
            if (p && p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
            if (p && p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
        }
    EXPECT_GT(white, 300);
    EXPECT_GT(dark, 300);
    fs::remove(shot);
}

TEST(DesktopDisplay, ScreenshotToAnUnwritablePathFails) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    app::Options o;
    o.mute = true;
    o.screenshot = "/no/such/dir/shot.png";
    o.screenshotAfter = 0.0;
    engine::LogCapture log;
    // A screenshot that cannot be saved must show in the exit code, so that a script running the
    // demo notices, and the log must name the path.
    EXPECT_EQ(RunDemo(o), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/no/such/dir/shot.png"));
}

// Sprites from PNG files (a broken one falls back to a swatch) and the text cache's eviction.
TEST(DesktopDisplay, RendererLoadsSpritesAndEvictsTexts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    fs::path content = TempFile("content");
    fs::create_directories(content / "sprites");
    Image green;
    green.width = green.height = 4;
    for (int i = 0; i < 16; ++i) green.rgba.insert(green.rgba.end(), {20, 200, 60, 255});
    std::string error;
    ASSERT_TRUE(WritePng((content / "sprites" / "leaf.png").string(), green, error)) << error;
    { std::FILE* f = std::fopen((content / "sprites" / "broken.png").c_str(), "wb"); std::fputs("nope", f); std::fclose(f); }

    Window window;
    ASSERT_TRUE(window.Open(WindowConfig{}, error)) << error;
    {
        // The renderer lives in an inner block so that it is destroyed before window.Close(): its
        // GL objects need the window's context to still exist.
        Renderer renderer(content.string());
        ASSERT_TRUE(renderer.Init(error)) << error;
        renderer.textKeepFrames = 3;
        const int w = window.PixelWidth(), h = window.PixelHeight();
        DrawList list;
        list.Add(RectDraw{{10, 10, 50, 50}, {1, 1, 1, 1}, "leaf", FillNone, 1, 0, true});
        list.Add(RectDraw{{100, 10, 50, 50}, {1, 1, 1, 1}, "broken", FillNone, 1, 0, true});
        list.Add(TextDraw{{200, 10, 300, 50}, "Hello", 20, {1, 1, 1, 1}, 0});
        // Neither this empty text nor the NaN-sized one after it may take a cache entry, which is
        // why one cached text is expected after the first frame.
        list.Add(TextDraw{{200, 10, 300, 50}, "", 20, {1, 1, 1, 1}, 0});
        list.Add(TextDraw{{200, 10, 300, 50}, "NaN size", NAN, {1, 1, 1, 1}, 0});
        engine::LogCapture log;
        renderer.Render(list, w, h);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken"));
        EXPECT_EQ(renderer.CachedTexts(), 1u);
        // The broken file counts too, since its swatch is kept under the sprite's name.
        EXPECT_EQ(renderer.CachedSprites(), 2u);
        const std::string shot = TempFile("sprites.png").string();
        ASSERT_TRUE(SaveScreenshot(shot, w, h));
        Image img;
        ASSERT_TRUE(ReadPng(shot, img, error)) << error;
        // The middle of the leaf's rect, which spans 10 to 60 both ways. The white tint leaves the
        // file's colour as it was.
        EXPECT_TRUE(Near(img.PixelFromBottom(35, 35), {20 / 255.0f, 200 / 255.0f, 60 / 255.0f, 1}));
        const std::uint8_t* p = img.PixelFromBottom(101, 11); // inside the swatch's frame or pattern
        EXPECT_FALSE(Near(p, list.camera.clearColor, 10));

        // A text fading in or out keeps its texture; another colour is another texture.
        for (float alpha : {0.8f, 0.5f, 0.1f}) {
            // Entry 2 is the "Hello" text, as the two rects were added first. std::get throws if
            // the entry is not a text, so a change in the order above shows up at once.
            std::get<TextDraw>(list.ui[2]).color.a = alpha;
            renderer.Render(list, w, h);
        }
        EXPECT_EQ(renderer.CachedTexts(), 1u);
        std::get<TextDraw>(list.ui[2]).color = {1, 0.5f, 0, 1};
        renderer.Render(list, w, h);
        // The white texture was last used one frame ago, within the three it is kept for, so both
        // colours are cached.
        EXPECT_EQ(renderer.CachedTexts(), 2u);

        DrawList empty;
        // Five frames without any text outlast the three-frame limit, so both textures must be
        // gone.
        for (int i = 0; i < 5; ++i) renderer.Render(empty, w, h);
        EXPECT_EQ(renderer.CachedTexts(), 0u);
        fs::remove(shot);
    }
    window.Close();
    fs::remove_all(content);
}

// A rewarded ad over the game as the player draws it: the dark page, the countdown, the close button.
TEST(DesktopDisplay, FullScreenAdOverlayIsDrawnWithItsCloseButton) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    fs::path shot = TempFile("ad_overlay.png");
    app::Options o;
    o.mute = true;
    o.screenshot = shot.string();
    o.screenshotAfter = 0.2;
    // The sandbox profile is shared by the whole process. It is set before the ad is loaded, so
    // that the short latency applies, and put back at the end for the tests that follow.
    services::Sandbox::Use(services::SandboxProfile::Parse("mediation: {latency: 0.05}\n", "t.yaml"));
    engine::World world;
    engine::AddEngineSystems(world);
    services::AddServiceSystems(world);
    services::MediationSdk::LoadRewardedAd("rw");
    // Ten frames make about 0.17 of world time, past the 0.05 latency, so the ad is ready before
    // it is shown.
    for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);
    services::MediationSdk::ShowRewardedAd("rw");
    for (int i = 0; i < 3; ++i) world.Frame(1 / 60.f);
    // Without an ad on screen the overlay would have no page to draw, so the test stops here
    // instead of failing later on pixels.
    ASSERT_NE(services::AdScreen::Current(), nullptr);
    DesktopSession session(o);
    std::string error;
    ASSERT_TRUE(session.Open(error)) << error;
    bool running = true;
    // Draws the overlay alone, with no further world frames. Present returns false once the
    // session is done, which the 0.2 screenshot delay brings about.
    while (running) {
        session.PollInput();
        DrawList list;
        AddServicesOverlay(list, session.Width(), session.Height());
        running = session.Present(list);
    }
    Image img;
    ASSERT_TRUE(ReadPng(shot.string(), img, error)) << error;
    glm::vec4 close = AdCloseRect(img.width, img.height);
    // Four pixels in from the button's corner, to keep clear of the label drawn inside it.
    EXPECT_TRUE(Near(img.PixelFromBottom(int(close.x + 4), int(close.y + 4)), {0.85f, 0.85f, 0.85f, 1}, 6));
    EXPECT_TRUE(Near(img.PixelFromBottom(20, 20), {0.05f, 0.06f, 0.1f, 1}, 12));
    // Setting this variable keeps a copy of the picture to look at. Overwriting is allowed because
    // copy_file would otherwise throw when the target is left from an earlier run.
    if (const char* keep = std::getenv("CATGAME_KEEP_SHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    // The current ad is static state, so it is closed here to keep it from showing up in another
    // test.
    services::AdScreen::Close(false);
    services::Sandbox::Use(services::SandboxProfile::Defaults());
}
