/*
 * Fills a TypeRegistry with the UI enums and component types, and gives a World its EventSystem.
 * RegisterUiTypes lists its enums first, then hands over to each type's own static Register,
 * ending with the input controls through a local helper. AddUiSystems is separate and works on a
 * World, not on the registry.
 */
#include <cctype>

#include "engine/core/Event.h"
#include "engine/ui/UiModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {


namespace {

// JoystickAxes goes in just ahead of Joystick. The unnamed namespace keeps this helper local to
// this source file.
void RegisterInputAndControls(TypeRegistry& r) {
    r.AddEnum<JoystickAxes>("JoystickAxes", {{"Both", JoystickAxes::Both},
                                             {"Horizontal", JoystickAxes::Horizontal},
                                             {"Vertical", JoystickAxes::Vertical}});
    Joystick::Register(r);
    TouchPad::Register(r);
    ControlButton::Register(r);
}

} // namespace

void RegisterUiTypes(TypeRegistry& r) {
    // Each string repeats its enumerator's spelling, so a rename has to be made in both places.
    r.AddEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.AddEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical},
                                         {"Radial90", FillMethod::Radial90},
                                         {"Radial180", FillMethod::Radial180},
                                         {"Radial360", FillMethod::Radial360}});
    r.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                         {"UpperCenter", TextAnchor::UpperCenter},
                                         {"UpperRight", TextAnchor::UpperRight},
                                         {"MiddleLeft", TextAnchor::MiddleLeft},
                                         {"MiddleCenter", TextAnchor::MiddleCenter},
                                         {"MiddleRight", TextAnchor::MiddleRight},
                                         {"LowerLeft", TextAnchor::LowerLeft},
                                         {"LowerCenter", TextAnchor::LowerCenter},
                                         {"LowerRight", TextAnchor::LowerRight}});

    r.AddEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                   {"Expand", ScreenMatchMode::Expand},
                                                   {"Shrink", ScreenMatchMode::Shrink}});
    RectTransform::Register(r);
    Canvas::Register(r);
    CanvasGroup::Register(r);

    Graphic::Register(r);
    Image::Register(r);
    Text::Register(r);

    // Button, Toggle and InputField name Selectable as their base when they register, so the base
    // is added before them.
    Selectable::Register(r);
    Button::Register(r);
    Toggle::Register(r);
    InputField::Register(r);

    RegisterInputAndControls(r);
}

void AddUiSystems(World& w) {
    // The lookup lets this be called again: a world that already has an EventSystem keeps it and
    // gets no second one.
    if (!w.GetSystem<EventSystem>()) w.AddSystem<EventSystem>();
}

} // namespace engine
