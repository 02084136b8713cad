#include "host/resources/Template.h"

#include "host/engine/GameObject.h"

#include <stdexcept>

namespace host {

Template::Template(std::string path, TemplateBuilder build)
    : _path(std::move(path))
    , _build(std::move(build))
{
    if (!_build) {
        throw std::invalid_argument("Template '" + _path + "' has no builder");
    }
}

GameObject& Template::Instantiate(GameObject* parent) const
{
    GameObject& root = _build(parent);
    // A builder that made its root elsewhere still yields a tree under `parent`.
    if (root.Parent() != parent) {
        root.SetParent(parent);
    }
    return root;
}

} // namespace host
