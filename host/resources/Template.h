#pragma once

#include <functional>
#include <string>

namespace host {

class GameObject;

// Builds a scene object tree with its components and editor values under
// `parent` (null: a root object of the active scene) and returns its root.
using TemplateBuilder = std::function<GameObject&(GameObject* parent)>;

// A screen or popup template, the asset of a template resource path or
// catalogue key. Instantiating builds a fresh tree each time.
class Template {
public:
    Template(std::string path, TemplateBuilder build);

    const std::string& Path() const { return _path; }
    GameObject& Instantiate(GameObject* parent) const;

private:
    std::string _path;
    TemplateBuilder _build;
};

} // namespace host
