#pragma once
#include <string>

namespace engine {

// An image by name. The player draws content/textures/<name>.png when present, else a swatch.
class Texture {
public:
    explicit Texture(std::string name);
    const std::string& name() const { return name_; }
    // Absolute path of the PNG under the content root at creation, or empty.
    const std::string& imagePath() const { return imagePath_; }

    // One shared instance per name for the whole run; nullptr for an empty name.
    static Texture* Find(const std::string& name);

private:
    std::string name_;
    std::string imagePath_;
};

} // namespace engine
