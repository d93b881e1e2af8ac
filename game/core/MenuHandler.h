#pragma once
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu's own button sounds: they play whatever the sound setting says, without a pop.
class MenuHandler : public engine::Component {
public:
    engine::Ref<engine::AudioSource> SoundFx;
    std::string btnPop;     // clip names
    std::string btnPopback;

    void PlayPopSound() { Play(btnPop); }
    void PlayPopbackSound() { Play(btnPopback); }

    static void Register(engine::TypeRegistry& r);

private:
    void Play(const std::string& clip) {
        if (SoundFx) SoundFx->PlayOneShot(clip);
    }
};

} // namespace game
