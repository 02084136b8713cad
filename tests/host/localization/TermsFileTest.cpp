/*
 * Checks that two ways of reading a terms text agree: a quick walk, which returns an empty
 * optional for what it does not take, and a slower path through JSON values, which defines the
 * right tables and errors. ReadTerms must match the JSON path for good and damaged input alike.
 * The shipped file, hand-written shapes and damaged texts are each run through both.
 */
#include "host/localization/TermsFile.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::ReadPlainTerms;
using host::ReadTerms;
using host::ReadTermsThroughJson;

// Keeps a missing term or language (nullopt) apart from a text that is present but empty, which
// the cases below expect as "".
std::optional<std::string> TextOf(const host::TermsTables& tables, const std::string& key, const std::string& language)
{
    const auto term = tables.terms.find(key);
    if (term == tables.terms.end()) {
        return std::nullopt;
    }
    const auto text = term->second.find(language);
    if (text == term->second.end()) {
        return std::nullopt;
    }
    return text->second;
}

// Turns a failure into text so that two readers can be compared. Exceptions of other types pass
// through and fail the test.
std::string ErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(TermsFileTest, TheShippedTermsTakeTheQuickWalkToTheSameTablesAsThroughJson)
{
    // The macro must expand to a string literal, since it is joined with the next literal at
    // compile time.
    std::ifstream file(PRANKCALL_ASSETS_DIR "/localization/terms.json", std::ios::binary);
    ASSERT_TRUE(file) << "assets/localization/terms.json";
    const std::string text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };

    const auto plain = ReadPlainTerms(text);
    // Guards the dereferences below, and fails as soon as the shipped file gains a shape that the
    // quick walk declines.
    ASSERT_TRUE(plain.has_value());
    const auto throughJson = ReadTermsThroughJson(text, "terms.json");
    EXPECT_EQ(*plain, throughJson);
    ASSERT_EQ(plain->languages.size(), 2u);
    EXPECT_EQ(plain->languages[1], (host::LanguageInfo { "Vietnamese", "vi" }));
    // Equality alone would also hold for two tables that are equally incomplete, so size and one
    // known text are checked too.
    EXPECT_GT(plain->terms.size(), 100u);
    EXPECT_EQ(TextOf(*plain, "key_ads_unavail", "Vietnamese"), "Video không khả dụng");
}

TEST(TermsFileTest, HandWrittenTermsGiveTheSameTablesOnEitherPath)
{
    struct Case {
        const char* text;
        bool quick; // whether the quick walk takes the text
        const char* key;
        const char* language;
        std::optional<std::string> expected;
    };
    // Declined shapes are still valid input. For a repeated key the last value wins: with "k"
    // given twice, {"A": "old"} is replaced by {"A": "new"}. In the final case the second
    // languages list replaces the first, so B is known and its text is accepted. A term without a
    // text for the language, such as "e" with no entries, is no error.
    const std::vector<Case> cases {
        { R"({"languages": [{"name": "A", "code": "a"}, {"name": "B"}], "terms": {"k": {"A": "x", "B": "y"}}})", true,
            "k", "B", "y" },
        { "{\"languages\":[{\"name\":\"Ti\xe1\xba\xbfng\"}],\"terms\":{\"k\":{\"Ti\xe1\xba\xbfng\":\"\xf0\x9f\x98\x80 "
          "\xc3\xa9\"}}}",
            true, "k", "Ti\xe1\xba\xbfng", "\xf0\x9f\x98\x80 \xc3\xa9" },
        { R"({"languages": [{"name": "A"}], "terms": {"k": {"A": ""}}})", true, "k", "A", "" },
        { R"({"languages": [{"name": "A"}, {"name": "B"}], "terms": {"k": {"A": "x"}, "e": {}}})", true, "k", "B",
            std::nullopt },
        { R"({"languages": [{"name": "A"}], "terms": {}})", true, "k", "A", std::nullopt },
        { R"({"languages": [{"code": "a", "name": "A"}], "terms": {"k": {"A": "x"}}})", true, "k", "A", "x" },
        { " \r\n\t{ \"languages\" : [ { \"name\" : \"A\" } ] , \"terms\" : { \"k\" : { \"A\" : \"x\" } } } \n", true,
            "k", "A", "x" },
        // Shapes the quick walk leaves to the JSON values.
        { R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "a\"b\n\u00e9\\"}}})", false, "k", "A",
            "a\"b\n\xc3\xa9\\" },
        { R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "old"}, "k": {"A": "new"}}})", false, "k", "A",
            "new" },
        { R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "old", "A": "new"}}})", false, "k", "A", "new" },
        { R"({"terms": {"k": {"A": "x"}}, "languages": [{"name": "A"}]})", false, "k", "A", "x" },
        { R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x"}}, "version": 2})", false, "k", "A", "x" },
        { R"({"languages": [{"name": "A", "flag": true}], "terms": {"k": {"A": "x"}}})", false, "k", "A", "x" },
        { R"({"languages": [{"name": "A"}], "languages": [{"name": "B"}], "terms": {"k": {"B": "x"}}})", false, "k",
            "B", "x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto throughJson = ReadTermsThroughJson(c.text, "t.json");
        EXPECT_EQ(ReadTerms(c.text, "t.json"), throughJson);
        // Checks the reference itself against a hand-written value, so that the paths cannot agree
        // on a wrong result.
        EXPECT_EQ(TextOf(throughJson, c.key, c.language), c.expected);
        const auto plain = ReadPlainTerms(c.text);
        // Both directions matter: a quick case that is declined fails here just as a declined
        // shape that is taken does.
        ASSERT_EQ(plain.has_value(), c.quick);
        if (plain) {
            EXPECT_EQ(*plain, throughJson);
        }
    }
}

TEST(TermsFileTest, DamagedTermsFailWithTheErrorOfTheJsonPath)
{
    // Some of these are broken JSON, such as a trailing comma or a raw tab in a string. Others
    // parse but break a rule of the terms, such as an empty name or two languages sharing the code
    // "a". Several go wrong after a valid term "k", so a good beginning must not be enough.
    const std::vector<std::string> texts {
        R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x"}})",
        R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x"}}} x)",
        R"({"languages": [{"name": "A"},], "terms": {}})",
        R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x",}}})",
        "{\"languages\": [{\"name\": \"A\"}], \"terms\": {\"k\": {\"A\": \"\xc3\"}}}",
        "{\"languages\": [{\"name\": \"A\"}], \"terms\": {\"k\": {\"A\": \"a\tb\"}}}",
        R"({"languages": [{"name": ""}], "terms": {}})",
        R"({"languages": [{"name": "A", "code": "a"}, {"name": "B", "code": "a"}], "terms": {}})",
        R"({"languages": [{"name": "A"}, {"name": "A"}], "terms": {}})",
        R"({"languages": [], "terms": {}})",
        R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x"}, "m": {"B": "y"}}})",
        R"({"languages": [{"name": "A"}], "terms": {"k": {"A": "x"}, "m": {"A": null}}})",
        R"({"languages": [{"name": "A"}], "terms": {"k": ["x"]}})",
        R"({"languages": [{"name": "A"}]})",
        R"({"languages": {"name": "A"}, "terms": {}})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // The quick walk reports damage by declining, not by throwing, which leaves the wording of
        // the error to the JSON path.
        EXPECT_FALSE(ReadPlainTerms(text).has_value());
        const std::string expected = ErrorOf([&] { ReadTermsThroughJson(text, "bad.json"); });
        // Also rules out "no error", with which the comparison below would pass for two readers
        // that both accept the text.
        EXPECT_THAT(expected, testing::StartsWith("bad.json: "));
        EXPECT_EQ(ErrorOf([&] { ReadTerms(text, "bad.json"); }), expected);
    }
}

} // namespace
