/*
 * Binds the menu sound component's audio source, clip names and play methods to the text names
 * under which scene data and buttons reach them.
 */
#include "game/core/MenuHandler.h"

#include "engine/core/Reflection.h"

namespace game {

void MenuHandler::Register(engine::TypeRegistry& r) {
    r.Add<MenuHandler>("MenuHandler")
        .Field("SoundFx", &MenuHandler::SoundFx)
        .Field("btnPop", &MenuHandler::btnPop)
        .Field("btnPopback", &MenuHandler::btnPopback)
        .Method("PlayPopSound", &MenuHandler::PlayPopSound)
        .Method("PlayPopbackSound", &MenuHandler::PlayPopbackSound);
}

} // namespace game
