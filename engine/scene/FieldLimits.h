#pragma once
// Values no physical field can take (a negative size or mass, a field of view of 0,
// a scale of 1e38): refused at load with file:line rather than left to the physics,
// the renderer or the navigation bake.
#include <string>

#include <yaml-cpp/yaml.h>

#include "engine/core/Reflection.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

// Farthest an object may sit from the origin, and the largest scale.
constexpr float kMaxScenePosition = 1.0e5f;
constexpr float kMaxSceneScale = 1.0e4f;

// Checks every number in `value` (a scalar or nested lists) against the field's limits;
// words that are not numbers are left to the field's own reader.
void CheckFieldLimits(const TypeInfo& type, const std::string& field, const YAML::Node& value, LoadContext& ctx);
// `position` and `scale` of an object.
void CheckTransformLimits(const std::string& key, const YAML::Node& value, LoadContext& ctx);

} // namespace engine
