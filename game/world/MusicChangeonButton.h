#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class TypeRegistry;
} // namespace engine

namespace game {

// Plays a music track and steps to the next one, back to the first after the last, on a button.
class MusicChangeonButton : public engine::Component {
public:
    std::vector<std::string> audioClips;
    engine::Ref<engine::AudioSource> audioSource;
    int currentTrackIndex = 0;

    static void Register(engine::TypeRegistry& r);

    void Start() override;

    void ChangeMusic();

private:
    void PlayTrack();
};

} // namespace game
