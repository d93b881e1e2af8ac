/*
 * Registers the menu's component types in one call, handing the same registry to the static
 * Register of each class. A new menu component needs its own Register and a line here, since
 * nothing in this function discovers types by itself.
 */
#include "game/core/MenuModule.h"

#include "game/core/CharacterLook.h"
#include "game/core/EnterName.h"
#include "game/core/GrannySelection.h"
#include "game/core/MenuHandler.h"
#include "game/core/PanelHandler.h"
#include "game/core/PlayerCustomization.h"
#include "game/core/PlayerItem.h"
#include "game/core/PlayerSelection.h"
#include "game/core/Turntable.h"
#include "game/world/camZoom.h"

namespace game {

void RegisterMenuTypes(engine::TypeRegistry& r) {
    camZoom::Register(r);
    PlayerSelection::Register(r);
    GrannySelection::Register(r);
    CharacterLook::Register(r);
    PlayerCustomization::Register(r);
    PlayerItem::Register(r);
    PanelHandler::Register(r);
    MenuHandler::Register(r);
    EnterName::Register(r);
    Turntable::Register(r);
}

} // namespace game
