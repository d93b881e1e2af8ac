/*
 * Feeds an island name from a typed label or a preset into SetName, which fills three labels and
 * reveals the use object, while avatar picks only change highlights and the select button.
 * Enabling the page clears the avatar state; the name labels are kept as they are.
 */
#include "game/core/EnterName.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/core/ShowOnly.h"

namespace game {
namespace {

void SetText(engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void EnterName::HideAvatars() { ShowOnly(avatarSelect, -1); }

void EnterName::OnEnable() {
    HideAvatars();
    // SelectAvatar brings it back once a pick has been made.
    if (selectBtn) selectBtn->SetActive(false);
}

void EnterName::OnDisable() { HideAvatars(); }

// The name is taken as typed: spaces and an empty name included.
void EnterName::SetName(const std::string& name) {
    SetText(nameTxt, name);
    if (use) use->SetActive(true);
    SetText(panelnameTxt, name + " Island?");
    SetText(panel2Name, "Let's invite your very first resident to " + name + " Island!");
}

void EnterName::UpdateNameTxt(engine::GameObject* label) {
    if (!label) return;
    // Text is tried first, so an object with both components gives its Text; one with neither
    // changes nothing.
    if (auto* t = label->GetComponent<engine::Text>()) SetName(t->text);
    else if (auto* f = label->GetComponent<engine::InputField>()) SetName(f->text());
}

void EnterName::SelectName(int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    ShowOnly(usedObject, index);
    // An empty slot in names still counts as a pick and gives an empty name, so panelnameTxt then
    // reads " Island?".
    SetName(names[size_t(index)] ? names[size_t(index)]->text : std::string());
}

void EnterName::SelectAvatar(int index) {
    ShowOnly(avatarSelect, index);
    if (selectBtn) selectBtn->SetActive(true);
}

void EnterName::Register(engine::TypeRegistry& r) {
    r.Add<EnterName>("EnterName")
        .Field("nameTxt", &EnterName::nameTxt)
        .Field("panelnameTxt", &EnterName::panelnameTxt)
        .Field("panel2Name", &EnterName::panel2Name)
        .Field("use", &EnterName::use)
        .Field("usedObject", &EnterName::usedObject)
        .Field("names", &EnterName::names)
        .Field("avatarSelect", &EnterName::avatarSelect)
        .Field("selectBtn", &EnterName::selectBtn)
        .Method("UpdateNameTxt", &EnterName::UpdateNameTxt)
        .Method("SelectName", &EnterName::SelectName)
        .Method("SelectAvatar", &EnterName::SelectAvatar);
}

} // namespace game
