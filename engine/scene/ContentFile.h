#pragma once
#include <functional>
#include <string>

namespace engine {

// An optional catalogue file of the content folder (audio.yaml, materials.yaml),
// read once per content root.
class ContentFile {
public:
    ContentFile(std::string fileName, std::string what) : fileName_(std::move(fileName)), what_(std::move(what)) {}
    // Reads the file with `load` (which may throw DataError, then logged) unless it was read for this root.
    void EnsureLoaded(const std::function<void(const std::string& path)>& load);
    // The next EnsureLoaded reads the file again.
    void Forget() {
        read_ = false;
        root_.clear();
    }

private:
    std::string fileName_;
    std::string what_;
    bool read_ = false;
    std::string root_;
};

} // namespace engine
