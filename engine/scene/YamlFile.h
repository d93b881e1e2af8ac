#pragma once
// Reading content files so that no input can throw anything but DataError
// ("file:line: what"): missing, unreadable or odd files, syntax, duplicate keys,
// nesting too deep, a top level that is not a map.
#include <string>

#include <yaml-cpp/yaml.h>

namespace engine {

// Deeper than this a file is refused before anything recurses over it.
constexpr int kMaxYamlDepth = 100;
// The largest content file holds a few thousand values.
constexpr size_t kMaxYamlValues = 200000;

// A content file whose top level must be a map.
YAML::Node ReadYamlFile(const std::string& path);
// The same checks on text already in memory; `label` names it in errors.
YAML::Node ParseYamlText(const std::string& text, const std::string& label);
// Duplicate keys and depth; throws DataError.
void CheckYamlTree(const YAML::Node& doc, const std::string& label);

} // namespace engine
