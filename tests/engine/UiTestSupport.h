/*
 * Gives each UI test a fresh world on a 1920 x 1080 screen, with helpers that build canvases and
 * boxes and tap them. UiProbe can be reached both by pointer events and, through the type
 * registry, by name from scene files. Engine state that is static is reset before and after each
 * test, so tests do not depend on their order.
 */
#pragma once
// A small UI world for the UI tests, and a component that notes what reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/glue/Modules.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"

namespace uitest {

class UiProbe : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
public:
    std::vector<std::string> said;
    // Written by SetCount and raised by Ping, so a test using both sees one combined value.
    int count = 0;
    bool flag = false;
    int downs = 0, clicks = 0, mouseDowns = 0;

    void Say(const std::string& s) { said.push_back(s); }
    void SetCount(int n) { count = n; }
    void SetFlag(bool b) { flag = b; }
    void Ping() { ++count; }
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    void OnMouseDown() override { ++mouseDowns; }
};

// Scene text can call just the methods named here; a new UiProbe method needs its own entry.
inline void RegisterUiTestTypes() {
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterEngineTypes(r);
    r.Add<UiProbe>("UiProbe")
        .Method("Say", &UiProbe::Say)
        .Method("SetCount", &UiProbe::SetCount)
        .Method("SetFlag", &UiProbe::SetFlag)
        .Method("Ping", &UiProbe::Ping);
}

class UiTest : public ::testing::Test {
protected:
    // Types are registered after the reset and before a world exists, so scenes can look them up.
    void SetUp() override {
        engine::Project::Reset();
        RegisterUiTestTypes();
        engine::Input::Reset();
        engine::Controls::ClearOverrides();
        engine::Screen::SetSize(1920, 1080);
        world = std::make_unique<engine::World>();
        engine::AddUiSystems(*world);
        events = world->GetSystem<engine::EventSystem>();
    }
    void TearDown() override {
        // The world goes first, while the static state it may use is still in place; events and
        // canvas dangle from here on.
        world.reset();
        engine::Input::Reset();
        engine::Controls::ClearOverrides();
        engine::Screen::SetSize(1920, 1080);
        engine::Project::Reset();
    }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        auto* o = world->CreateObject(name);
        o->AddComponent<engine::RectTransform>();
        // Points at the newest canvas, so set up one canvas before making the next.
        canvas = o->AddComponent<engine::Canvas>();
        return o;
    }
    // A box with an Image, centred on its anchor point (the parent's centre by default).
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto* o = world->CreateObject(name, parent->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        o->AddComponent<engine::Image>();
        return o;
    }
    engine::GameObject* FullScreen(const std::string& name, engine::GameObject* parent) {
        auto* o = Box(name, parent, {0, 0}, {0, 0});
        o->GetComponent<engine::RectTransform>()->Stretch();
        return o;
    }
    // Screen pixels = canvas units at 1920 x 1080; the centre is (960, 540).
    void Tap(glm::vec2 p, int id = -1) {
        // No frame passes between press and release.
        events->PointerDown(id, p);
        events->PointerUp(id, p);
    }

    std::unique_ptr<engine::World> world;
    // Borrowed from world; fetch it again if a test replaces the world.
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace uitest
