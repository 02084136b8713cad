/*
 * Turns a path and an asset type into a fresh asset, from builders, converters and a data root
 * kept in one process-wide state. Registration fills that state and must come before the loads
 * that rely on it. A load first checks that the type is known, then looks for both a template and
 * a data file under the path, and lets the asked type choose between them.
 */
#include "host/resources/Resources.h"

#include "host/engine/ProcessState.h"
#include "host/json/PlainJsonReader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {

struct ResourceState {
    std::map<std::string, TemplateBuilder> templates;
    std::map<std::type_index, Resources::Converter> converters;
    std::filesystem::path dataRoot;
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

// A reset drops the templates, the converters and the data root together, so all three must be set
// again before the next load.
const ResetRegistration reset { [] { State() = ResourceState {}; } };

// An empty result stands both for no data root and for no regular file there. With the root
// "data", the path "ui/shop" gives "data/ui/shop.json".
std::filesystem::path DataFile(const std::string& path)
{
    const auto& root = State().dataRoot;
    if (root.empty()) {
        return {};
    }
    auto file = root / (path + ".json");
    return std::filesystem::is_regular_file(file) ? file : std::filesystem::path {};
}

AnyAsset LoadData(const std::string& path, const std::filesystem::path& file, const Resources::Converter& convert,
    std::type_index type)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("Resource '" + path + "': cannot open " + file.string());
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        throw std::runtime_error("Resource '" + path + "': cannot read " + file.string());
    }
    nlohmann::json data;
    try {
        data = PlainJsonReader::Parse(text.view());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error("Resource '" + path + "' is not valid JSON: " + error.what());
    }
    // Whatever standard exception the converter throws reaches the caller as a std::runtime_error
    // that keeps only its message.
    try {
        return convert(data, path);
    } catch (const std::exception& error) {
        throw std::runtime_error("Resource '" + path + "' is not a valid " + TypeName(type) + ": " + error.what());
    }
}

// Template needs no converter, as Load builds it from its builder. For other types this check
// guarantees that the converters.at(type) in Load finds an entry.
void RequireLoadable(std::type_index type)
{
    if (type != std::type_index(typeid(Template)) && !State().converters.contains(type)) {
        throw std::logic_error("No resource data type registered for " + TypeName(type));
    }
}

} // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder build)
{
    if (!build) {
        throw std::invalid_argument("RegisterTemplate: empty builder for '" + path + "'");
    }
    // Registering a path again replaces its builder; a Template loaded earlier keeps its own copy
    // of the old one.
    State().templates[std::move(path)] = std::move(build);
}

bool Resources::HasTemplate(const std::string& path)
{
    return State().templates.contains(path);
}

void Resources::RegisterConverter(std::type_index type, Converter convert)
{
    State().converters[type] = std::move(convert);
}

void Resources::SetDataRoot(std::filesystem::path root)
{
    State().dataRoot = std::move(root);
}

const std::filesystem::path& Resources::DataRoot()
{
    return State().dataRoot;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string path, std::type_index type)
{
    RequireLoadable(type);
    return std::make_shared<ResourceRequest>(std::move(path), type);
}

AnyAsset Resources::Load(const std::string& path, std::type_index type)
{
    RequireLoadable(type);
    auto& state = State();
    const auto file = DataFile(path);
    // Both kinds are looked up before the type decides, so that a miss can be told from an asset
    // of the other kind: a data type asked of a path with only a template throws, while a path
    // with neither gives the empty value.
    const auto found = state.templates.find(path);
    if (type == std::type_index(typeid(Template))) {
        if (found != state.templates.end()) {
            return AnyAsset::From<Template>(std::make_shared<const Template>(path, found->second));
        }
        if (!file.empty()) {
            throw InvalidCastException("'" + path + "' is a data asset, not a " + TypeName(type));
        }
        return {};
    }
    if (!file.empty()) {
        return LoadData(path, file, state.converters.at(type), type);
    }
    if (found != state.templates.end()) {
        throw InvalidCastException("'" + path + "' is a " + TypeName(typeid(Template)) + ", not a " + TypeName(type));
    }
    return {};
}

// A path that holds only a data file fails inside Load with InvalidCastException, before the check
// for null.
GameObject& Resources::Instantiate(const std::string& path, GameObject* parent)
{
    auto made = Load<Template>(path);
    if (!made) {
        throw std::invalid_argument("No template stored under the resource path '" + path + "'");
    }
    return made->Instantiate(parent);
}

} // namespace host
