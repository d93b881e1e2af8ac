#include <cctype>

#include "engine/core/Event.h"
#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {


namespace {

// A field written through a setter (clamping, side effects) rather than directly.
template <class T, class V>
void SetterField(TypeRegistry& r, const std::string& name, void (T::*set)(V)) {
    using P = std::remove_cvref_t<V>;
    auto* info = const_cast<TypeInfo*>(r.Of<T>());
    info->fields.push_back(FieldInfo{name, FieldCodec<P>::Name(), [set](void* obj, const YAML::Node& n, LoadContext& ctx) {
                                         P v{};
                                         FieldCodec<P>::Read(v, n, ctx);
                                         (static_cast<T*>(static_cast<Component*>(obj))->*set)(v);
                                     }});
}

void RegisterInputAndControls(TypeRegistry& r) {
    r.AddEnum<JoystickAxes>("JoystickAxes", {{"Both", JoystickAxes::Both},
                                             {"Horizontal", JoystickAxes::Horizontal},
                                             {"Vertical", JoystickAxes::Vertical}});
    r.Add<Joystick>("Joystick")
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("axes", &Joystick::axes)
        .Field("deadZone", &Joystick::deadZone)
        .Field("handleRange", &Joystick::handleRange)
        .Field("handle", &Joystick::handle)
        .Field("onFirstUse", &Joystick::onFirstUse);
    r.Add<TouchPad>("TouchPad")
        .Field("horizontalAxis", &TouchPad::horizontalAxis)
        .Field("verticalAxis", &TouchPad::verticalAxis)
        .Field("sensitivity", &TouchPad::sensitivity)
        .Field("onFirstUse", &TouchPad::onFirstUse);
    r.Add<ControlButton>("ControlButton").Field("buttonName", &ControlButton::buttonName);
}

} // namespace

void RegisterUiTypes(TypeRegistry& r) {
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

    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Method("Stretch", &RectTransform::Stretch);
    SetterField(r, "offsetMin", &RectTransform::SetOffsetMin);
    SetterField(r, "offsetMax", &RectTransform::SetOffsetMax);
    r.AddEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                   {"Expand", ScreenMatchMode::Expand},
                                                   {"Shrink", ScreenMatchMode::Shrink}});
    r.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    r.Add<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    r.Add<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("imageType", &Image::type) // "type" names the component in a components list
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetFillAmount", &Image::SetFillAmount);
    SetterField(r, "fillAmount", &Image::SetFillAmount);
    r.Add<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bestFit", &Text::bestFit)
        .Field("bestFitMinSize", &Text::bestFitMinSize)
        .Field("bestFitMaxSize", &Text::bestFitMaxSize)
        .Method("SetText", &Text::SetText);

    r.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colorTint", &Selectable::colorTint)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    r.Add<Button, Selectable>("Button").Field("onClick", &Button::onClick).Method("Press", &Button::Press);
    r.Add<Toggle, Selectable>("Toggle")
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Flip", &Toggle::Flip);
    SetterField(r, "isOn", &Toggle::SetIsOnWithoutNotify);
    r.Add<InputField, Selectable>("InputField")
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Method("SetText", &InputField::SetText);
    SetterField(r, "text", &InputField::SetTextWithoutNotify);

    RegisterInputAndControls(r);
}

void AddUiSystems(World& w) {
    if (!w.GetSystem<EventSystem>()) w.AddSystem<EventSystem>();
}

} // namespace engine
