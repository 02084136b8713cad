/*
 * Checks that a resource path yields either an object tree built by a registered template or a
 * typed asset converted from a JSON file. The fixture points `Resources` at a folder of its own
 * and registers one data type and one template; a test then writes files and loads them. Loads go
 * through a request that advances with `Engine::Step` or finishes at once when its asset is taken.
 * The registrations and the data root are static state shared through `Resources`, so they are set
 * up again for each test.
 */
#include "host/resources/Resources.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using host::Engine;
using host::GameObject;
using host::InvalidCastException;
using host::Resources;
using host::Template;
using testing::HasSubstr;

struct Palette {
    std::string name;
    std::vector<int> colors;
    std::string source;
};

// Deliberately has no converter, so that starting a load of it has to fail.
struct Unregistered { };

class ResourcesTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        _root = OwnFolder("resources-");
        // Clears what an earlier run may have left. The folder itself appears again when `Write`
        // first needs it.
        std::filesystem::remove_all(_root);
        Resources::SetDataRoot(_root);
        // The converter reads by `at` and `get`, which throw on a missing key or a wrong type; the
        // broken data test relies on that. Other keys in the file are ignored. The path is kept in
        // `source` to show what the converter was handed.
        Resources::RegisterDataType<Palette>([](const nlohmann::json& data, const std::string& path) {
            return Palette { data.at("name").get<std::string>(), data.at("colors").get<std::vector<int>>(), path };
        });
        Resources::RegisterTemplate("Views/Card", [](GameObject* parent) -> GameObject& {
            GameObject& root = GameObject::Create("Card", parent);
            GameObject::Create("Title", &root);
            return root;
        });
    }

    void TearDown() override
    {
        std::filesystem::remove_all(_root);
        HostTest::TearDown();
    }

    void Write(const std::string& path, const std::string& text)
    {
        // Resource paths carry no extension: "Database/Palette" is stored as Database/Palette.json
        // below the root.
        const auto file = _root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a load right after it sees the whole text.
        std::ofstream(file) << text;
    }

    std::filesystem::path _root;
};

TEST_F(ResourcesTest, TemplateBuildsAFreshTreeUnderTheParentEachTime)
{
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& first = Resources::Instantiate("Views/Card", &canvas);
    GameObject& second = Resources::Instantiate("Views/Card", &canvas);

    EXPECT_NE(&first, &second);
    // Two cards give two children; their "Title" objects hang under the cards and do not count
    // here.
    ASSERT_EQ(canvas.ChildCount(), 2u);
    EXPECT_EQ(first.Parent(), &canvas);
    EXPECT_EQ(first.Find("Title")->Parent(), &first);

    auto asset = Resources::Load<Template>("Views/Card");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Path(), "Views/Card");
    GameObject& root = asset->Instantiate(nullptr);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.Name(), "Card");
}

TEST_F(ResourcesTest, TemplateBuiltElsewhereIsMovedUnderTheParent)
{
    // This builder ignores the parent it is given, so the check below holds only if `Instantiate`
    // attaches the result itself.
    Resources::RegisterTemplate("Views/Stray", [](GameObject*) -> GameObject& { return GameObject::Create("Stray"); });
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& made = Resources::Instantiate("Views/Stray", &canvas);
    EXPECT_EQ(made.Parent(), &canvas);
}

TEST_F(ResourcesTest, InstantiateOfAPathWithoutTemplateFails)
{
    EXPECT_THAT([] { Resources::Instantiate("Views/Missing", nullptr); },
        testing::ThrowsMessage<std::invalid_argument>(HasSubstr("'Views/Missing'")));
}

TEST_F(ResourcesTest, DataAssetIsMadeByTheConverterOfTheAskedType)
{
    // The colors are out of order to show that their order is kept, and "extra" is a key the
    // converter does not read.
    Write("Database/Palette", R"({"name": "warm", "colors": [3, 1, 2], "extra": true})");

    auto first = Resources::Load<Palette>("Database/Palette");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "warm");
    EXPECT_EQ(first->colors, (std::vector<int> { 3, 1, 2 }));
    EXPECT_EQ(first->source, "Database/Palette");
    // Compares pointers, not contents. `first` is still held, so the second asset cannot reuse its
    // address.
    EXPECT_NE(Resources::Load<Palette>("Database/Palette"), first) << "each load makes its own asset";
}

TEST_F(ResourcesTest, NothingStoredGivesTheEmptyValue)
{
    EXPECT_EQ(Resources::Load<Palette>("Database/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Views/Nothing"), nullptr);

    Write("Database/Palette", R"({"name": "warm", "colors": []})");
    // The file exists by now, so the null result comes from the empty root and not from a missing
    // file.
    Resources::SetDataRoot({});
    EXPECT_EQ(Resources::Load<Palette>("Database/Palette"), nullptr) << "no data root, no data assets";
}

TEST_F(ResourcesTest, AnAssetOfAnotherKindIsAnInvalidCast)
{
    Write("Database/Palette", R"({"name": "warm", "colors": []})");

    // A path that holds something of another kind throws, while a path that holds nothing gives
    // null as in the test above.
    EXPECT_THAT([] { Resources::Load<Template>("Database/Palette"); },
        testing::ThrowsMessage<InvalidCastException>(HasSubstr("'Database/Palette'")));
    EXPECT_THAT([] { Resources::Load<Palette>("Views/Card"); },
        testing::ThrowsMessage<InvalidCastException>(HasSubstr("'Views/Card' is a host::Template")));

    // One path may hold both kinds: each load takes the one it asks for.
    Write("Views/Card", R"({"name": "card", "colors": [7]})");
    EXPECT_EQ(Resources::Load<Palette>("Views/Card")->name, "card");
    EXPECT_TRUE(Resources::Load<Template>("Views/Card"));
}

TEST_F(ResourcesTest, TypeWithoutConverterIsRejectedWhenTheLoadStarts)
{
    // No file was written and no asset is taken: the error comes from the missing converter,
    // before any reading matters.
    EXPECT_THAT([] { (void)Resources::LoadAsync<Unregistered>("Database/Palette"); },
        testing::ThrowsMessage<std::logic_error>(HasSubstr("Unregistered")));
}

TEST_F(ResourcesTest, BrokenDataFailsWhenTheAssetIsTakenNamingThePath)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The first two texts fail in the parser: one is cut off, the other has a number ending in a
    // bare point. The third parses, but "name" is the number 4, so the converter's string read
    // throws and the message differs.
    for (const Case& c : {
             Case { "{\"name\": ", "Resource 'Database/Palette' is not valid JSON" },
             Case { R"({"name": "warm", "colors": [1, 2.]})", "Resource 'Database/Palette' is not valid JSON" },
             Case { R"({"name": 4, "colors": []})", "Resource 'Database/Palette' is not a valid" },
         }) {
        SCOPED_TRACE(c.text);
        Write("Database/Palette", c.text);
        auto request = Resources::LoadAsync<Palette>("Database/Palette");
        EXPECT_THAT([&] { request->Asset(); }, testing::ThrowsMessage<std::runtime_error>(HasSubstr(c.message)));
        // A failed load counts as finished, so code that waits on `IsDone` does not wait forever.
        EXPECT_TRUE(request->IsDone());
        EXPECT_THAT([&] { request->Asset(); }, testing::Throws<std::runtime_error>()) << "the failure stays";
    }
}

TEST_F(ResourcesTest, RequestCompletesOverTwoFrames)
{
    Write("Database/Palette", R"({"name": "warm", "colors": [1]})");
    auto request = Resources::LoadAsync<Palette>("Database/Palette");
    EXPECT_EQ(request->Path(), "Database/Palette");
    EXPECT_FALSE(request->IsDone());
    EXPECT_FLOAT_EQ(request->Progress(), 0.0F);

    Engine::Step();
    EXPECT_FALSE(request->IsDone());
    EXPECT_FLOAT_EQ(request->Progress(), 0.5F);

    // Changing the file before the load finishes: the load reads it when it finishes.
    Write("Database/Palette", R"({"name": "cold", "colors": [1]})");
    Engine::Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FLOAT_EQ(request->Progress(), 1.0F);
    // Three contents tell the moment of reading apart: "warm" would mean a read at the start or in
    // the first frame, "late" a read when the asset is taken. "cold" shows it happened in the
    // second step.
    Write("Database/Palette", R"({"name": "late", "colors": [1]})");
    EXPECT_EQ(request->AssetAs<Palette>()->name, "cold");
}

TEST_F(ResourcesTest, TakingTheAssetFinishesTheLoadAtOnce)
{
    auto request = Resources::LoadAsync<Template>("Views/Card");
    // No frame is stepped in this test, so it is the call below that completes the request.
    ASSERT_FALSE(request->IsDone());
    auto made = request->AssetAs<Template>();
    ASSERT_TRUE(made);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FLOAT_EQ(request->Progress(), 1.0F);
    EXPECT_EQ(request->AssetAs<Template>(), made) << "the request keeps its asset";
    EXPECT_THAT([&] { request->AssetAs<Palette>(); }, testing::Throws<InvalidCastException>());
}

TEST_F(ResourcesTest, ResetForgetsTemplatesTypesAndRoot)
{
    host::ProcessState::ResetAll();
    EXPECT_FALSE(Resources::HasTemplate("Views/Card"));
    EXPECT_TRUE(Resources::DataRoot().empty());
    // The converter went with the reset, so a type that loaded before is now refused like one
    // never registered.
    EXPECT_THAT([] { (void)Resources::LoadAsync<Palette>("Database/Palette"); }, testing::Throws<std::logic_error>());
}

} // namespace
