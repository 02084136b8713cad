/*
 * Covers labels and the layout rules around them: text that follows a localization term, text
 * height computed from width and font, sizes inherited from stretched parents, native image size
 * and lookup of tagged canvases. The fixture loads a small term table into the shared localization
 * service, and tests then change the language and read the label again. Layout results are
 * computed on request from the current rectangles, so those tests need no frame.
 */
#include "host/ui/Text.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/localization/Localization.h"
#include "host/ui/Image.h"
#include "host/ui/RectLayout.h"
#include "host/ui/UITag.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <string>

namespace {

using host::GameObject;
using host::Localization;
using host::Text;

// The language names here are the ones passed to SetCurrentLanguage. The table has no entry for
// key_missing, which the test for absent terms depends on.
constexpr const char* kTerms = R"({
  "languages": [ {"name": "English", "code": "en"}, {"name": "Vietnamese", "code": "vi"} ],
  "terms": {
    "key_alert": {"English": "Alert", "Vietnamese": "Thông báo"},
    "key_title": {"English": "Title", "Vietnamese": "Tiêu đề"}
  }
})";

class TextTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        Localization::Instance().LoadTerms(kTerms, "terms.json");
    }
};

TEST_F(TextTest, ALabelWithATermFollowsLanguageChanges)
{
    auto& label = GameObject::Create("Title").AddComponent<Text>();
    // No language has been chosen yet, and the label shows the English text, the first language in
    // the table.
    label.SetTerm("key_alert");
    EXPECT_EQ(label.GetText(), "Alert");
    Localization::Instance().SetCurrentLanguage("Vietnamese");
    EXPECT_EQ(label.GetText(), "Thông báo");

    label.SetTerm("key_title"); // the new term is followed, the old one no longer
    Localization::Instance().SetCurrentLanguage("English");
    EXPECT_EQ(label.GetText(), "Title");
}

TEST_F(TextTest, SettingTheTextDirectlyStopsFollowingTheTerm)
{
    auto& label = GameObject::Create("Timer").AddComponent<Text>();
    label.SetTerm("key_alert");
    label.SetText("00:05");
    // Setting a text clears the term. If it stayed, the language change below would overwrite the
    // timer.
    EXPECT_TRUE(label.Term().empty());
    Localization::Instance().SetCurrentLanguage("Vietnamese");
    EXPECT_EQ(label.GetText(), "00:05");
}

TEST_F(TextTest, AMissingTermShowsItsKeyWithTheServicesWarning)
{
    auto& label = GameObject::Create("Title").AddComponent<Text>();
    label.SetTerm("key_missing");
    // The key itself is shown in place of a translation, so the label is not left blank.
    EXPECT_EQ(label.GetText(), "key_missing");
    EXPECT_GE(host::Log::Count(host::LogLevel::Warning), 1U);
}

TEST_F(TextTest, ADestroyedLabelNoLongerFollowsAndIsNotReached)
{
    auto& object = GameObject::Create("Title");
    object.AddComponent<Text>().SetTerm("key_alert");
    host::Engine::Destroy(object);
    host::Engine::Step();
    Localization::Instance().SetCurrentLanguage("Vietnamese"); // must not reach the destroyed label
    // A new label shows that the language did change, so the destroyed one was bypassed and the
    // switch was not simply lost.
    auto& other = GameObject::Create("Other").AddComponent<Text>();
    other.SetTerm("key_alert");
    EXPECT_EQ(other.GetText(), "Thông báo");
}

TEST_F(TextTest, PreferredHeightFollowsTheLayoutRule)
{
    struct Case {
        const char* name;
        std::string text;
        float width;
        int fontSize;
        float lineSpacing;
        double height;
    };
    // Font 40: 20 px a character, 50 px a line.
    const Case cases[] = {
        { "empty", "", 400, 40, 1, 0 },
        { "one short line", "Hello", 400, 40, 1, 50 },
        { "exactly one line", std::string(20, 'a'), 400, 40, 1, 50 },
        { "one character over", std::string(21, 'a'), 400, 40, 1, 100 },
        { "explicit lines", "a\n\nb", 400, 40, 1, 150 },
        { "code points, not bytes", "Tiêu đề Tiêu đề Tiêu", 400, 40, 1, 50 },
        { "smaller font", std::string(30, 'a'), 400, 20, 1, 25 },
        { "line spacing", "a\nb", 400, 40, 1.5F, 150 },
        { "narrower than a character", "abc", 5, 40, 1, 150 },
        { "as wide as a float allows", std::string(1000, 'a'), FLT_MAX, 40, 1, 50 },
    };
    // At font 40 a width of 400 holds 20 characters, so 21 need two lines, or 100. An empty line
    // between breaks counts as a line. The accented text has 20 code points but more bytes and
    // still fits on one. Font 20 halves both measures: 40 characters a line, 25 px high. Spacing
    // multiplies the height: 2 x 50 x 1.5 = 150. A width of 5 still takes one character a line,
    // giving three lines, and the largest float must not overflow the character count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::ProcessState::ResetAll();
        auto& object = GameObject::Create("Label");
        object.Rect().sizeDelta = host::Vector2 { c.width, 100 };
        auto& label = object.AddComponent<Text>();
        label.fontSize = c.fontSize;
        label.lineSpacing = c.lineSpacing;
        label.SetText(c.text);
        EXPECT_DOUBLE_EQ(label.PreferredHeight(), c.height);
    }
}

TEST_F(TextTest, TheWidthOfAStretchedLabelComesFromItsParents)
{
    host::Screen::SetSize(1080, 1920);
    auto& canvas = GameObject::Create("Canvas");
    host::StretchOverParent(canvas.Rect());
    auto& row = GameObject::Create("Row", &canvas);
    host::StretchOverParent(row.Rect());
    // For a stretched rectangle sizeDelta is added to the parent's size: 1080 - 80 = 1000.
    row.Rect().sizeDelta.x = -80; // 40 px margin each side: 1000 px
    auto& label = GameObject::Create("Label", &row).AddComponent<Text>();
    // Stretched without a delta, the label takes the full 1000 px from the row, which at 20 px a
    // character makes 50 characters a line.
    host::StretchOverParent(label.GetGameObject().Rect());
    EXPECT_DOUBLE_EQ(host::RectSize(label.GetGameObject()).width, 1000);
    EXPECT_EQ(label.CharactersPerLine(), 50);
}

TEST_F(TextTest, AnImageTakesItsPicturesNativeSize)
{
    auto& image = GameObject::Create("Icon").AddComponent<host::Image>();
    image.SetNativeSize(); // no picture: unchanged
    EXPECT_EQ(image.GetGameObject().Rect().sizeDelta, (host::Vector2 { 100, 100 }));
    image.SetSprite(host::Sprite { "icons/santa", 256, 128 });
    image.SetNativeSize();
    EXPECT_EQ(image.GetGameObject().Rect().sizeDelta, (host::Vector2 { 256, 128 }));
}

TEST_F(TextTest, UITagsFindTheFirstLiveCanvasWithBothCategoryAndName)
{
    EXPECT_EQ(host::UITag::Find("UI", "Main"), nullptr);
    // Shares the category but not the name, so a lookup that compared the category alone would
    // return this one first.
    auto& popups = GameObject::Create("Popups").AddComponent<host::UITag>("UI", "Popup");
    auto& first = GameObject::Create("Main").AddComponent<host::UITag>("UI", "Main");
    auto& second = GameObject::Create("Main 2").AddComponent<host::UITag>("UI", "Main");
    (void)popups;
    EXPECT_EQ(host::UITag::Find("UI", "Main"), &first);
    EXPECT_EQ(host::UITag::FindAll("UI", "Main").size(), 2U);
    EXPECT_EQ(host::UITag::Find("Other", "Main"), nullptr);
    // No step follows, so the object is merely marked for destruction, and the lookup must already
    // pass over it.
    host::Engine::Destroy(first.GetGameObject());
    EXPECT_EQ(host::UITag::Find("UI", "Main"), &second) << "a canvas being destroyed is not found";
}

} // namespace
