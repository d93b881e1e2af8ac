/*
 * Builds object trees from YAML and connects the references inside them. ParseNode walks a scene's
 * `objects`, BuildObject makes each object with its components, children and nested prefab, and
 * one LoadContext gathers the file's references on the way. ResolveRefs runs once the whole tree
 * stands, so a reference may point to an object described later. Errors leave as a DataError while
 * unique_ptrs still hold the loose objects, so a refused file frees what it had built; LoadFile
 * turns that error into a log line and null.
 */
#include "engine/scene/SceneBuilder.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/FieldLimits.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/YamlFile.h"

namespace engine {
namespace {

// A key that is absent leaves its value untouched, so an override can move a prefab's object and
// keep its rotation and scale.
void ReadTransform(GameObject& obj, const YAML::Node& node, LoadContext& ctx) {
    if (auto p = node["position"]) {
        CheckTransformLimits("position", p, ctx);
        glm::vec3 v;
        FieldCodec<glm::vec3>::Read(v, p, ctx);
        obj.transform()->SetLocalPosition(v);
    }
    if (auto r = node["rotation"]) {
        glm::quat q;
        FieldCodec<glm::quat>::Read(q, r, ctx);
        obj.transform()->SetLocalRotation(q);
    }
    if (auto s = node["scale"]) {
        CheckTransformLimits("scale", s, ctx);
        // `scale: 2` gives (2, 2, 2) and `[1, 2, 3]` one factor per axis. Two values fit the range
        // asked for here, so they are refused separately.
        auto v = codec::ReadFloats(s, ctx, 1, 3);
        if (v.size() == 2) ctx.Fail(s, "scale takes one number or three, got two");
        obj.transform()->SetLocalScale(v.size() == 1 ? glm::vec3(v[0]) : glm::vec3(v.at(0), v.at(1), v.at(2)));
    }
}

void ReadObjectSettings(GameObject& obj, const YAML::Node& node, LoadContext& ctx) {
    if (auto t = node["tag"]) {
        std::string tag = codec::ReadString(t, ctx);
        if (!Project::IsTag(tag)) ctx.Fail(t, "unknown tag '" + tag + "' (tags are listed in project.yaml)");
        obj.tag = tag;
    }
    if (auto l = node["layer"]) {
        int layer = -1;
        // `8` is read as a number and `UI` is looked up by name, so a layer whose name starts with
        // a digit cannot be named here. NameToLayer's -1 for an unknown name is caught by the
        // range check below.
        if (l.IsScalar() && !l.Scalar().empty() && std::isdigit(static_cast<unsigned char>(l.Scalar()[0])))
            layer = codec::ReadInt(l, ctx);
        else
            layer = Project::NameToLayer(codec::ReadString(l, ctx));
        if (layer < 0 || layer > 31) ctx.Fail(l, "unknown layer " + (l.IsScalar() ? "'" + l.Scalar() + "'" : std::string()));
        obj.layer = layer;
    }
    if (auto a = node["active"]) obj.SetActive(codec::ReadBool(a, ctx));
    if (auto s = node["static"]) obj.isStatic = codec::ReadBool(s, ctx);
    ReadTransform(obj, node, ctx);
}

// Each component gets its fields as soon as it is added. `type` sits among those fields here,
// hence the `true` for skipType.
void AddComponents(GameObject& obj, const YAML::Node& list, LoadContext& ctx) {
    if (!list.IsSequence()) ctx.Fail(list, "components must be a list");
    for (auto cn : list) {
        if (!cn.IsMap() || !cn["type"]) ctx.Fail(cn, "a component needs a type");
        std::string typeName = codec::ReadString(cn["type"], ctx);
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) ctx.Fail(cn["type"], "unknown component '" + typeName + "'");
        if (!type->create) ctx.Fail(cn["type"], "component '" + typeName + "' cannot be created from scene data");
        Component* c = obj.AddComponent(*type);
        if (!c) ctx.Fail(cn, "cannot add component '" + typeName + "'");
        SceneBuilder::ReadComponentFields(*c, *type, cn, ctx, true);
    }
}

void AddChildren(GameObject& obj, const YAML::Node& list, LoadContext& ctx);

const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "static", "position", "rotation",
                                              "scale", "components", "children", "prefab", "overrides"};

bool IsObjectKey(const std::string& k) {
    for (auto& o : kObjectKeys)
        if (o == k) return true;
    return false;
}

// Walks child names from `base`, whose own name is not part of the path: "Arm/Hand" finds the
// child "Arm", then its child "Hand". Siblings with the same name fail rather than letting the
// first one win. `shownPath` is for messages, when the caller has already cut off the root's name.
GameObject* FindRelative(GameObject& base, const std::string& path, const YAML::Node& at, LoadContext& ctx,
                         const std::string& shownPath = "") {
    if (path.empty() || path == ".") return &base;
    const std::string& shown = shownPath.empty() ? path : shownPath;
    GameObject* cur = &base;
    std::string walked = base.name;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        GameObject* next = nullptr;
        int count = 0;
        for (auto& c : cur->Children())
            if (c->name == part) {
                ++count;
                next = c.get();
            }
        if (count > 1)
            ctx.Fail(at, "ambiguous path '" + shown + "': " + std::to_string(count) + " objects named '" + part + "' under '" + walked + "'");
        if (!next) ctx.Fail(at, "reference '" + shown + "' resolves to nothing (no '" + part + "' under '" + walked + "')");
        cur = next;
        walked += "/" + part;
    }
    return cur;
}

// Paths are looked up as each entry is reached, so after an entry renames an object, later entries
// must use the new name.
void ApplyOverrides(GameObject& root, const YAML::Node& overrides, LoadContext& ctx) {
    if (!overrides.IsMap()) ctx.Fail(overrides, "overrides must be a map of paths");
    std::map<GameObject*, std::string> reached; // "." and "", "A" and "A/" reach one object
    for (auto entry : overrides) {
        std::string path = codec::ReadString(entry.first, ctx);
        GameObject* target = FindRelative(root, path, entry.first, ctx);
        if (auto [it, fresh] = reached.emplace(target, path); !fresh)
            ctx.Fail(entry.first, "overrides '" + it->second + "' and '" + path + "' reach the same object");
        const YAML::Node& body = entry.second;
        if (!body.IsMap()) ctx.Fail(body, "an override must be a map");
        // Object settings and transform read once for the whole entry.
        ReadObjectSettings(*target, body, ctx);
        // The settings keys land in the empty branch so that they are not taken for component
        // names. `components` adds new components, while a key naming a component type changes one
        // the object already has.
        for (auto kv : body) {
            std::string key = kv.first.Scalar();
            if (key == "name") target->name = codec::ReadString(kv.second, ctx);
            else if (key == "tag" || key == "layer" || key == "active" || key == "static" || key == "position" ||
                     key == "rotation" || key == "scale") {
            } else if (key == "components") AddComponents(*target, kv.second, ctx);
            else {
                const TypeInfo* type = TypeRegistry::Get().Find(key);
                if (!type) ctx.Fail(kv.first, "unknown component '" + key + "'");
                Component* c = target->GetComponent(*type);
                if (!c) ctx.Fail(kv.first, "'" + target->Path() + "' has no " + key + " component to override");
                SceneBuilder::ReadComponentFields(*c, *type, kv.second, ctx, false);
            }
        }
    }
}

} // namespace

// Fields not mentioned keep the value they have, which lets an override change a single field of a
// prefab's component.
void SceneBuilder::ReadComponentFields(Component& c, const TypeInfo& type, const YAML::Node& node, LoadContext& ctx,
                                       bool skipType) {
    if (!node.IsMap()) ctx.Fail(node, "fields of " + type.name + " must be a map");
    for (auto kv : node) {
        std::string key = kv.first.Scalar();
        if (skipType && key == "type") continue;
        // `enabled` goes through SetEnabled and is not looked up as a reflected field.
        if (key == "enabled") {
            c.SetEnabled(codec::ReadBool(kv.second, ctx));
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) ctx.Fail(kv.first, "unknown field '" + key + "' of " + type.name);
        // Limits come first, so a number out of range is refused before it is written to the
        // component.
        CheckFieldLimits(type, key, kv.second, ctx);
        codec::ReadField(*f, &c, kv.second, ctx);
    }
}

// The steps run in this fixed order whatever the order of keys in the file. Overrides come last,
// so their paths can also reach children added by the same description.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const YAML::Node& node, LoadContext& ctx) {
    if (!node.IsMap()) ctx.Fail(node, "an object must be a map");
    // Checked before anything is built; a misspelt key would otherwise be ignored by the lookups
    // below.
    for (auto kv : node) {
        std::string key = kv.first.Scalar();
        if (!IsObjectKey(key)) ctx.Fail(kv.first, "unknown object key '" + key + "'");
    }
    std::unique_ptr<GameObject> obj;
    if (auto p = node["prefab"]) {
        std::string name = codec::ReadString(p, ctx);
        try {
            // The nested prefab resolves its own references in its own context, so none of them
            // end up in `ctx`. Its error is raised again at this line, and the message then names
            // both the place of use and the fault inside the prefab.
            obj = Prefab::Named(name).Build();
        } catch (const DataError& e) {
            ctx.Fail(p, std::string("prefab '") + name + "': " + e.what());
        }
    } else {
        // With a prefab the name may be left out, since the prefab's root brings one along.
        if (!node["name"]) ctx.Fail(node, "an object needs a name");
        obj = GameObject::Create();
    }
    if (auto n = node["name"]) obj->name = codec::ReadString(n, ctx);
    ReadObjectSettings(*obj, node, ctx);
    if (auto c = node["components"]) AddComponents(*obj, c, ctx);
    if (auto ch = node["children"]) AddChildren(*obj, ch, ctx);
    if (auto o = node["overrides"]) {
        if (!node["prefab"]) ctx.Fail(o, "overrides need a prefab");
        ApplyOverrides(*obj, o, ctx);
    }
    return obj;
}

namespace {
void AddChildren(GameObject& obj, const YAML::Node& list, LoadContext& ctx) {
    if (!list.IsSequence()) ctx.Fail(list, "children must be a list");
    for (auto cn : list) {
        // The child shares `ctx`, so references from all levels of the file are resolved together
        // at the end.
        SceneBuilder::AttachChild(obj, SceneBuilder::BuildObject(cn, ctx));
    }
}
} // namespace

void SceneBuilder::ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& scope, GameObject* base) {
    // Taken out of the context and cleared, so a second call does not bind the same references
    // again.
    auto refs = std::move(ctx.DeferredRefs());
    ctx.DeferredRefs().clear();
    for (auto& d : refs) {
        GameObject* target = nullptr;
        if (base) {
            // In a prefab, paths start below its root, and "." means the root itself.
            target = FindRelative(*base, d.path, d.at, ctx);
        } else {
            // In a scene the first part names a root: "Player/Arm/Hand" splits into "Player" and
            // "Arm/Hand". Plain "Player" leaves an empty rest, for which FindRelative returns the
            // root.
            std::string head = d.path.substr(0, d.path.find('/'));
            std::string rest = d.path.find('/') == std::string::npos ? "" : d.path.substr(d.path.find('/') + 1);
            int count = 0;
            GameObject* root = nullptr;
            for (auto* r : scope)
                if (r->name == head) {
                    ++count;
                    root = r;
                }
            if (count > 1) ctx.Fail(d.at, "ambiguous path '" + d.path + "': " + std::to_string(count) + " root objects named '" + head + "'");
            if (!root) ctx.Fail(d.at, "reference '" + d.path + "' resolves to nothing (no root object '" + head + "')");
            target = FindRelative(*root, rest, d.at, ctx, d.path);
        }
        d.bind(*target, d.at, ctx);
    }
}

void SceneBuilder::AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    // The parent link is set before the move, after which `child` is null.
    child->parent_ = &parent;
    GameObject::NoteHierarchyChange();
    parent.children_.push_back(std::move(child));
}

void SceneBuilder::GiveRoots(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots) {
    for (auto& r : roots) scene.AddBuiltRoot(std::move(r));
}

YAML::Node SceneBuilder::LoadYaml(const std::string& path) { return ReadYamlFile(path); }

namespace {
std::unique_ptr<Scene> ParseNode(const YAML::Node& doc, const std::string& file) {
    LoadContext ctx(file);
    if (!doc.IsMap()) ctx.Fail(doc, "a scene file must be a map with 'objects'");
    for (auto kv : doc) {
        std::string k = kv.first.Scalar();
        if (k != "name" && k != "objects" && k != "settings") ctx.Fail(kv.first, "unknown scene key '" + k + "'");
    }
    auto scene = std::make_unique<Scene>();
    scene->path = file;
    scene->name = doc["name"] ? codec::ReadString(doc["name"], ctx) : file;
    if (doc["settings"]) scene->settings = doc["settings"];
    std::vector<std::unique_ptr<GameObject>> roots;
    // A file without `objects` gives an empty scene, not an error.
    if (auto objs = doc["objects"]) {
        if (!objs.IsSequence()) ctx.Fail(objs, "objects must be a list");
        for (auto on : objs) roots.push_back(SceneBuilder::BuildObject(on, ctx));
    }
    // `scope` borrows plain pointers from `roots`, so references are resolved first and ownership
    // passes to the scene afterwards. A reference that fails therefore stops the load before the
    // scene has any roots.
    std::vector<GameObject*> scope;
    for (auto& r : roots) scope.push_back(r.get());
    SceneBuilder::ResolveRefs(ctx, scope, nullptr);
    SceneBuilder::GiveRoots(*scene, std::move(roots));
    return scene;
}
} // namespace

std::unique_ptr<Scene> SceneBuilder::Parse(const std::string& path) { return ParseNode(LoadYaml(path), path); }

// The label takes the place of a path: it appears in errors, becomes scene->path, and is the
// scene's name when the text gives none.
std::unique_ptr<Scene> SceneBuilder::ParseText(const std::string& text, const std::string& label) {
    return ParseNode(ParseYamlText(text, label), label);
}

std::unique_ptr<Scene> SceneBuilder::LoadFile(const std::string& path) {
    try {
        return Parse(path);
    } catch (const DataError& e) {
        Log::Error(std::string("scene refused: ") + e.what());
        return nullptr;
    }
}

} // namespace engine
