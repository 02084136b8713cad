/*
 * Tests the process-wide Localization object: translation, change events, loading of terms, and
 * the saved language pick. The fixture loads two languages, so English is current when a test body
 * starts, and a Spy records the events that follow. The second fixture adds a data folder and a
 * save listener to compare what is announced as saved with what is on disk. Order matters there:
 * terms are loaded first, then RestorePickedLanguage reads the saved pick and starts the keeping
 * of later ones. ProcessState::ResetAll undoes all of this, so tests that reset load the terms
 * again.
 */
#include "host/localization/Localization.h"
#include "host/localization/LanguageSelector.h"

#include "host/engine/Trace.h"
#include "host/savefile/SaveFile.h"

#include "tests/support/HostTest.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

using host::Localization;
using testing::HasSubstr;

// English comes first, which makes it the current language after a load that finds none set.
// key_only_english has no Vietnamese text on purpose, for the test of missing terms.
constexpr const char* kTerms = R"({
  "languages": [ {"name": "English", "code": "en"}, {"name": "Vietnamese", "code": "vi"} ],
  "terms": {
    "key_alert": {"English": "Alert", "Vietnamese": "Thong bao"},
    "key_only_english": {"English": "Only here"}
  }
})";

class LocalizationTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        loc().LoadTerms(kTerms, "terms.json");
    }

    static Localization& loc() { return Localization::Instance(); }

    // Counts deliveries of the language-changed event and the language seen.
    struct Spy {
        std::vector<std::string> seen;
        host::LanguageChangedToken token;
        explicit Spy(Localization& l)
        {
            // The handler asks for the current language instead of being handed it, so a recorded
            // name also proves that the change was complete before delivery. It captures this
            // Spy's address, so a Spy must stay where it was built.
            token = l.SubscribeLanguageChanged([this, &l] { seen.push_back(l.CurrentLanguage()); });
        }
    };
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguage)
{
    EXPECT_EQ(loc().CurrentLanguage(), "English");
    EXPECT_EQ(loc().CurrentLanguageCode(), "en");
    EXPECT_EQ(loc().Translate("key_alert"), "Alert");

    loc().SetCurrentLanguage("Vietnamese");
    EXPECT_EQ(loc().Translate("key_alert"), "Thong bao");
    // Naming a language reads its text without switching: the current language is still Vietnamese
    // here.
    EXPECT_EQ(loc().TryTranslate("key_alert", "English"), "Alert");
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0u);

    loc().SetCurrentLanguageCode("en");
    EXPECT_EQ(loc().CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, ChangeRaisesTheEventOnceAndNotForTheSameLanguage)
{
    Spy spy(loc());
    loc().SetCurrentLanguage("English");
    EXPECT_TRUE(spy.seen.empty());

    loc().SetCurrentLanguage("Vietnamese");
    ASSERT_EQ(spy.seen, std::vector<std::string> { "Vietnamese" });

    loc().SetCurrentLanguage("Vietnamese");
    // The code "vi" names the language that is already current, so this route must stay silent as
    // well.
    loc().SetCurrentLanguageCode("vi");
    EXPECT_EQ(spy.seen.size(), 1u);

    loc().UnsubscribeLanguageChanged(spy.token);
    loc().SetCurrentLanguage("English");
    EXPECT_EQ(spy.seen.size(), 1u);
}

TEST_F(LocalizationTest, EveryChangeOfLanguageIsTracedButNotTheFirstPickAtLoad)
{
    // Reads the whole trace on each call, so the lists are cumulative: the second check sees every
    // change since the start of the test.
    auto languageLines = [] {
        std::vector<std::string> lines;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == "language") {
                lines.push_back(entry.text);
            }
        }
        return lines;
    };
    EXPECT_TRUE(languageLines().empty()) << "the load picked the first language";

    loc().SetCurrentLanguage("Vietnamese");
    loc().SetCurrentLanguage("Vietnamese");
    loc().SetCurrentLanguageCode("en");
    // Three calls give two lines, because the repeated Vietnamese is no change. The switch made by
    // code "en" is traced under the language's name.
    EXPECT_EQ(languageLines(), (std::vector<std::string> { "Vietnamese", "English" }));

    // A reload that no longer offers the current language changes it.
    loc().LoadTerms(R"({"languages": [{"name": "French", "code": "fr"}], "terms": {}})", "fr.json");
    EXPECT_EQ(languageLines().back(), "French");
}

TEST_F(LocalizationTest, UnknownLanguageThrowsAndChangesNothing)
{
    Spy spy(loc());
    EXPECT_THROW(loc().SetCurrentLanguage("Klingon"), std::invalid_argument);
    EXPECT_THROW(loc().SetCurrentLanguageCode("xx"), std::invalid_argument);
    // An empty code is refused like an unknown one instead of being taken as "no change".
    EXPECT_THROW(loc().SetCurrentLanguageCode(""), std::invalid_argument);
    EXPECT_EQ(loc().CurrentLanguage(), "English");
    EXPECT_TRUE(spy.seen.empty());
}

TEST_F(LocalizationTest, HandlerUnsubscribedDuringDeliveryIsNotCalled)
{
    // The amounts tell the handlers apart: 100 in second would mean that the removed handler ran,
    // 1 that the one added during delivery did.
    int first = 0;
    int second = 0;
    // Declared ahead of the first handler, which captures it by reference, and filled in below.
    // The handler runs at the first change, when the token is already set.
    host::LanguageChangedToken secondToken;
    const auto firstToken = loc().SubscribeLanguageChanged([&] {
        ++first;
        loc().UnsubscribeLanguageChanged(secondToken);
        loc().SubscribeLanguageChanged([&] { ++second; });
    });
    // Subscribed after the first handler, so its turn comes later in the same delivery and the
    // removal can still take effect.
    secondToken = loc().SubscribeLanguageChanged([&] { second += 100; });

    loc().SetCurrentLanguage("Vietnamese");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0); // removed before its turn; the one added joins the next change

    // Without this the first handler would run again, raising first to 2 and adding yet another
    // subscriber.
    loc().UnsubscribeLanguageChanged(firstToken);
    loc().SetCurrentLanguage("English");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(LocalizationTest, MissingTermGivesItsKeyAndAWarning)
{
    EXPECT_EQ(loc().Translate("key_nowhere"), "key_nowhere");
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 1u);
    EXPECT_TRUE(host::Log::Contains("key_nowhere"));

    loc().SetCurrentLanguage("Vietnamese");
    // The term exists in English, yet the fallback is the key and not the English text. The
    // warning therefore names both the key and the language.
    EXPECT_EQ(loc().Translate("key_only_english"), "key_only_english");
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 2u);
    EXPECT_TRUE(host::Log::Contains("'key_only_english' in Vietnamese"));
}

TEST_F(LocalizationTest, MalformedTermsFailNamingTheFaultAndKeepTheLoadedData)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a path to the faulty element, with list positions counted from 0: two
    // languages named "A" fail at languages[1], the second of them. The text ending in the bytes
    // e1 ba inside a name is a cut UTF-8 sequence, which already fails as JSON. The term "k" is
    // absent from kTerms, so finding it later would show that part of a failed load was kept.
    const std::vector<Case> cases {
        { R"({"languages": [ {"name": "English"} ], "terms": )", "broken.json: not valid JSON" },
        { "{\"languages\": [ {\"name\": \"Ti\xe1\xba\"} ], \"terms\": {}}", "broken.json: not valid JSON" },
        { R"({"languages": [ {"name": "A"} ], "terms": {"k": {"A": "x"},}})", "broken.json: not valid JSON" },
        { R"([1, 2])", "broken.json: not a JSON object" },
        { R"({"terms": {}})", "broken.json: languages: missing" },
        { R"({"languages": [], "terms": {}})", "broken.json: languages: empty" },
        { R"({"languages": [ {"code": "en"} ], "terms": {}})", "broken.json: languages[0].name: missing" },
        { R"({"languages": [ {"name": 3} ], "terms": {}})", "broken.json: languages[0].name: not a string" },
        { R"({"languages": [ {"name": "A"}, {"name": "A"} ], "terms": {}})",
            "broken.json: languages[1].name: duplicate language 'A'" },
        { R"({"languages": [ {"name": "A", "code": 1} ], "terms": {}})",
            "broken.json: languages[0].code: not a string" },
        { R"({"languages": [ {"name": "A"} ]})", "broken.json: terms: missing" },
        { R"({"languages": [ {"name": "A"} ], "terms": {"k": "x"}})", "broken.json: terms.k: not an object" },
        { R"({"languages": [ {"name": "A"} ], "terms": {"k": {"B": "x"}}})",
            "broken.json: terms.k.B: unknown language" },
        { R"({"languages": [ {"name": "A"} ], "terms": {"k": {"A": 5}}})", "broken.json: terms.k.A: not a string" },
    };
    // Vietnamese is the second language, so a failed load that fell back to the first one would be
    // noticed. The Spy comes after the switch and so starts empty.
    loc().SetCurrentLanguage("Vietnamese");
    Spy spy(loc());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            loc().LoadTerms(c.text, "broken.json");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // Compares the beginning only, which leaves room for further detail after the message.
            EXPECT_THAT(error.what(), testing::StartsWith(c.message));
        }
        // Checked after every failed text, so a load must either replace the data completely or
        // leave it untouched.
        EXPECT_EQ(loc().Languages().size(), 2u);
        EXPECT_EQ(loc().CurrentLanguage(), "Vietnamese");
        EXPECT_EQ(loc().Translate("key_alert"), "Thong bao");
        EXPECT_FALSE(loc().HasTerm("k"));
    }
    EXPECT_TRUE(spy.seen.empty());
}

TEST_F(LocalizationTest, LoadsAFileAndKeepsTheCurrentLanguageWhenOffered)
{
    const auto path = std::filesystem::temp_directory_path() / "prankcall_localization_terms.json";
    {
        // The inner scope closes the stream, and so flushes it, before LoadTermsFile opens the
        // same path.
        std::ofstream file(path);
        // French is listed first, so staying with Vietnamese shows that the current language
        // outranks the file's order. Neither language has a code, which is optional.
        file << R"({"languages": [ {"name": "French"}, {"name": "Vietnamese"} ],
                    "terms": {"key_alert": {"French": "Alerte", "Vietnamese": "Canh bao"}}})";
    }
    loc().SetCurrentLanguage("Vietnamese");
    Spy spy(loc());
    loc().LoadTermsFile(path);
    // The event is about the language, not the texts: key_alert now reads differently, but
    // subscribers are not called.
    EXPECT_TRUE(spy.seen.empty());
    EXPECT_EQ(loc().Translate("key_alert"), "Canh bao");
    // A load replaces the earlier terms and languages and does not merge with them.
    EXPECT_FALSE(loc().HasTerm("key_only_english"));
    EXPECT_FALSE(loc().HasLanguage("English"));

    // A file without the current language switches to its first one: a change.
    loc().LoadTerms(R"({"languages": [ {"name": "German"} ], "terms": {}})", "de.json");
    EXPECT_EQ(spy.seen, std::vector<std::string> { "German" });
    std::filesystem::remove(path);
}

TEST_F(LocalizationTest, UnreadableFileFailsNamingThePath)
{
    // The missing directory makes the open fail without any file having to be prepared.
    const auto path = std::filesystem::temp_directory_path() / "prankcall_no_such_dir" / "terms.json";
    try {
        loc().LoadTermsFile(path);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
        EXPECT_THAT(error.what(), HasSubstr("cannot be opened"));
    }
    EXPECT_EQ(loc().Translate("key_alert"), "Alert");
}

TEST_F(LocalizationTest, SelectorAppliesItsLanguage)
{
    Spy spy(loc());
    const host::LanguageSelector vietnamese("Vietnamese");
    EXPECT_FALSE(vietnamese.IsCurrent());
    vietnamese.Apply();
    EXPECT_TRUE(vietnamese.IsCurrent());
    // Applying the current language again is allowed and raises no second event, hence the single
    // entry below.
    vietnamese.Apply();
    EXPECT_EQ(spy.seen, std::vector<std::string> { "Vietnamese" });

    EXPECT_THROW(host::LanguageSelector("Klingon").Apply(), std::invalid_argument);
    EXPECT_EQ(loc().CurrentLanguage(), "Vietnamese");
}

TEST_F(LocalizationTest, ProcessResetDropsTermsLanguagesAndSubscribers)
{
    Spy spy(loc());
    host::ProcessState::ResetAll();
    EXPECT_TRUE(loc().Languages().empty());
    EXPECT_TRUE(loc().CurrentLanguage().empty());
    EXPECT_FALSE(loc().HasTerm("key_alert"));

    loc().LoadTerms(kTerms, "terms.json"); // English becomes current: a change nobody hears
    // The load did set English as current from nothing, so an empty list means that the reset
    // dropped the subscription.
    EXPECT_TRUE(spy.seen.empty());
}

// The language file in a data folder of the test's own.
class PickedLanguageTest : public LocalizationTest {
protected:
    void SetUp() override
    {
        LocalizationTest::SetUp();
        folder = OwnFolder("language-");
        // Clears what an interrupted earlier run may have left, since a stale language.data would
        // be restored as a pick.
        std::filesystem::remove_all(folder);
        host::SaveFile::SetDataFolder(folder);
        // Other save files are ignored, so saved holds just the contents reported for the language
        // file, in order.
        saves = host::SaveFile::AddListener([this](const std::string& name, const std::string& json) {
            if (name == Localization::LANGUAGE_FILE) {
                saved.push_back(json);
            }
        });
    }

    void TearDown() override
    {
        // The listener captures this fixture and must be gone before the fixture is destroyed.
        host::SaveFile::RemoveListener(saves);
        // Pending writes have to finish before the folder is deleted below.
        host::SaveFile::Drain();
        LocalizationTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    void Write(const std::string& content) const
    {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // when Write returns. Binary mode keeps the bytes exact for the comparisons with Read.
        std::ofstream(folder / "language.data", std::ios::binary) << content;
    }

    std::string Read() const
    {
        // Saves may still be pending after a pick, so they are drained before the file is opened.
        // A missing file reads as "", the same as an empty one, which is why a test of absence
        // asks the file system instead.
        host::SaveFile::Drain();
        std::ifstream in(folder / "language.data", std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    std::filesystem::path folder;
    int saves = 0;
    std::vector<std::string> saved;
};

TEST_F(PickedLanguageTest, PicksAreSavedOnlyOnceKeptAndEachPickIsSavedEvenOfTheCurrentLanguage)
{
    loc().PickLanguage("Vietnamese");
    EXPECT_TRUE(saved.empty()) << "not kept yet";

    loc().SetCurrentLanguage("English");
    // Starts the keeping even though there is no file to restore: picks from here on are saved,
    // unlike the one above.
    loc().RestorePickedLanguage();
    EXPECT_EQ(loc().CurrentLanguage(), "English") << "no file: the first language stays";
    EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "language.data")) << "a restore writes nothing";

    loc().SetCurrentLanguage("Vietnamese");
    EXPECT_TRUE(saved.empty()) << "only a pick is saved";
    // Vietnamese is already current, so there is no change of language, but the pick must still
    // reach the file.
    loc().PickLanguage("Vietnamese");
    // Apply counts as a pick, not as a plain change: it accounts for the second saved entry. The
    // refused Klingon adds none.
    host::LanguageSelector("English").Apply();
    EXPECT_THROW(loc().PickLanguage("Klingon"), std::invalid_argument);
    EXPECT_THAT(saved, testing::ElementsAre(R"({"language":"Vietnamese"})", R"({"language":"English"})"));
    EXPECT_EQ(Read(), R"({"language":"English"})");

    host::ProcessState::ResetAll();
    loc().LoadTerms(kTerms, "terms.json");
    // No RestorePickedLanguage has followed the reset, so this pick changes the language for the
    // process but leaves the file alone.
    loc().PickLanguage("Vietnamese");
    EXPECT_EQ(Read(), R"({"language":"English"})") << "a reset stops the keeping";
}

TEST_F(PickedLanguageTest, TheSavedPickIsRestoredAndABadFileLeavesTheFirstLanguageWithOneErrorLine)
{
    struct Case {
        std::string content;
        std::string language;
        std::string error; // a part of the one error line, or none
    };
    // Three kinds of fault are told apart: text that is not JSON, JSON without a string under
    // "language", and a string that names no loaded language. The empty name belongs to the last
    // kind.
    const std::vector<Case> cases {
        { R"({"language":"Vietnamese"})", "Vietnamese", "" },
        { R"({"language":"English"})", "English", "" },
        { R"({"language":"Klingon"})", "English", R"(names the language "Klingon", which the terms do not have)" },
        { R"({"language":""})", "English", R"(names the language "")" },
        { R"({"language":5})", "English", "expected shape" },
        { R"({"lang":"Vietnamese"})", "English", "expected shape" },
        { R"(["Vietnamese"])", "English", "expected shape" },
        { "null", "English", "expected shape" },
        { R"({"language":"Vietnamese")", "English", "not valid JSON" },
        { "", "English", "not valid JSON" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The previous pass ended with Vietnamese picked. Starting over makes English the first
        // language again, and the count of one error line needs a log without earlier passes'
        // lines.
        host::ProcessState::ResetAll();
        host::SaveFile::SetDataFolder(folder);
        Write(c.content);
        loc().LoadTerms(kTerms, "terms.json");
        // Must follow LoadTerms, because the saved name is checked against the loaded languages.
        loc().RestorePickedLanguage();
        EXPECT_EQ(loc().CurrentLanguage(), c.language);
        const auto errors = LogTexts(host::LogLevel::Error);
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_THAT(errors[0], HasSubstr("language.data"));
            EXPECT_THAT(errors[0], HasSubstr(c.error));
            EXPECT_THAT(errors[0], HasSubstr("English stands in for it until a language is picked"));
        }
        EXPECT_EQ(Read(), c.content) << "the file stays until a pick";
        // A bad file does not stop the keeping: the next pick replaces it.
        loc().PickLanguage("Vietnamese");
        EXPECT_EQ(Read(), R"({"language":"Vietnamese"})");
    }
}

TEST_F(PickedLanguageTest, AFileTheSystemCannotReadIsLeftAsItIsUntilThePick)
{
    for (const int error : { EIO, EACCES }) {
        SCOPED_TRACE(error);
        host::ProcessState::ResetAll();
        host::SaveFile::SetDataFolder(folder);
        Write(R"({"language":"Vietnamese"})");
        // The content is a valid pick, so English below can only come from the failed Stat. Read
        // and Write use standard streams directly and still reach the real file.
        testing_support::FaultyFileSystem::Install()->Fail(testing_support::FileCall::Stat, "language.data", error);
        loc().LoadTerms(kTerms, "terms.json");
        loc().RestorePickedLanguage();
        EXPECT_EQ(loc().CurrentLanguage(), "English");
        const auto errors = LogTexts(host::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_THAT(errors[0], HasSubstr(std::generic_category().message(error)));
        EXPECT_THAT(errors[0], HasSubstr("the file is left as it is"));
        EXPECT_EQ(Read(), R"({"language":"Vietnamese"})");
        // English is already current, standing in for the unread pick, and picking it is still
        // what replaces the file.
        loc().PickLanguage("English");
        EXPECT_EQ(Read(), R"({"language":"English"})");
    }
}

} // namespace
