#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class TypeRegistry;
} // namespace engine

namespace game {

// Plays one of the granny's hurt voices for the game manager's angry reaction sound.
class GrannyHitRandomSound : public engine::Component {
public:
    static engine::Ref<GrannyHitRandomSound> instance;

    std::vector<std::string> audioClips;
    engine::Ref<engine::AudioSource> audioSource;

    static void Register(engine::TypeRegistry& r);

    void Awake() override;
    void Start() override;

    void PlayRandomHitSound();
};


} // namespace game
