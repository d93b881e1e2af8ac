/*
 * Loads an optional content file at most once per content root. The root is marked as read before
 * loading, so a missing or refused file isn't tried again until Forget or a root change.
 */
#include "engine/scene/ContentFile.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

void ContentFile::EnsureLoaded(const std::function<void(const std::string& path)>& load) {
    const std::string& root = Project::ContentRoot();
    if (read_ && root_ == root) return;
    read_ = true;
    root_ = root;
    std::string path = root + "/" + fileName_;
    if (root.empty() || !std::filesystem::exists(path)) return;
    try {
        load(path);
    } catch (const DataError& e) {
        Log::Error(what_ + " refused: " + e.what());
    }
}

} // namespace engine
