#pragma once

#include "host/resources/AnyAsset.h"
#include "host/resources/ResourceRequest.h"
#include "host/resources/Template.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace host {

class GameObject;

// Resources by path. A path holds at most one asset of each kind:
// - a template (host::Template), registered in code by path;
// - a data asset, the JSON file "<data root>/<path>.json", turned into the
//   asked type by the converter registered for that type.
// Loading asks for a type: the asset of that kind under the path, the empty
// value when the path holds nothing, InvalidCastException when it holds only
// an asset of another kind. Every load makes a fresh asset.
class Resources {
public:
    using Converter = std::function<AnyAsset(const nlohmann::json& data, const std::string& path)>;

    static void RegisterTemplate(std::string path, TemplateBuilder build);
    static bool HasTemplate(const std::string& path);

    template<class T>
    static void RegisterDataType(std::function<T(const nlohmann::json& data, const std::string& path)> convert)
    {
        RegisterConverter(
            typeid(T), [convert = std::move(convert)](const nlohmann::json& data, const std::string& path) {
                return AnyAsset::From<T>(std::make_shared<const T>(convert(data, path)));
            });
    }

    // The folder of the data files; none set: no path holds a data asset.
    static void SetDataRoot(std::filesystem::path root);
    static const std::filesystem::path& DataRoot();

    // Starts a load; std::logic_error for a type that is neither Template nor registered.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string path, std::type_index type);
    template<class T> static std::shared_ptr<ResourceRequest> LoadAsync(std::string path)
    {
        return LoadAsync(std::move(path), typeid(T));
    }

    // Loads at once.
    static AnyAsset Load(const std::string& path, std::type_index type);
    template<class T> static std::shared_ptr<const T> Load(const std::string& path)
    {
        return Load(path, typeid(T)).As<T>(path);
    }

    // Builds the template under `path` as a child of `parent` (null: a root
    // object); std::invalid_argument when the path holds no template.
    static GameObject& Instantiate(const std::string& path, GameObject* parent);

private:
    static void RegisterConverter(std::type_index type, Converter convert);
};

} // namespace host
