#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The profile page: a name for the island and an avatar. Nothing is stored; the choice
// lives in the page's labels and highlights.
class EnterName : public engine::Component {
public:
    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::Text> panelnameTxt;
    engine::Ref<engine::Text> panel2Name;
    engine::Ref<engine::GameObject> use;
    std::vector<engine::Ref<engine::GameObject>> usedObject;
    std::vector<engine::Ref<engine::Text>> names;
    std::vector<engine::Ref<engine::GameObject>> avatarSelect;
    engine::Ref<engine::GameObject> selectBtn;

    void OnEnable() override;
    void OnDisable() override;

    // `label` carries the typed name: a Text, or an input field.
    void UpdateNameTxt(engine::GameObject* label);
    void SelectName(int index);
    void SelectAvatar(int index);

    static void Register(engine::TypeRegistry& r);

private:
    void SetName(const std::string& name);
    void HideAvatars();
};

} // namespace game
