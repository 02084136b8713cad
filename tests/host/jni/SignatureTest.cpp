// The parts of the JNI layer that need no JVM: signatures formed from C++
// types, the string crossing's UTF-8 / UTF-16 conversion, and the errors
// given when no VM exists.

#include "host/jni/Signature.h"
#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"
#include "host/jni/JavaString.h"
#include "host/jni/Jvm.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using host::jni::SignatureOf;

// The result type comes first and the arguments follow, while the JNI text puts the result last.
// These checks run at compile time, so a wrong signature stops the build.
static_assert(SignatureOf<void>() == "()V");
static_assert(SignatureOf<std::string, std::string>() == "(Ljava/lang/String;)Ljava/lang/String;");
static_assert(SignatureOf<void, std::string, int32_t>() == "(Ljava/lang/String;I)V");
static_assert(SignatureOf<bool, bool>() == "(Z)Z");
// All three C++ string forms map to java.lang.String; char[4] is the type of a three-letter
// literal with its terminator.
static_assert(SignatureOf<int32_t, const char*, std::string_view, char[4]>()
    == "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I");
// Call sites pass references and literals; they decay to the same types.
static_assert(SignatureOf<void, const std::string&, const int&>() == "(Ljava/lang/String;I)V");

// Repeats the mapping at run time, where a mismatch shows both texts instead of a failed build.
TEST(JniSignature, IsFormedFromTheArgumentAndResultTypes)
{
    struct Case {
        std::string_view formed;
        std::string_view expected;
    };
    const Case cases[] = {
        { SignatureOf<void>(), "()V" },
        { SignatureOf<bool>(), "()Z" },
        { SignatureOf<int32_t>(), "()I" },
        { SignatureOf<std::string>(), "()Ljava/lang/String;" },
        { SignatureOf<void, int32_t>(), "(I)V" },
        { SignatureOf<void, bool>(), "(Z)V" },
        { SignatureOf<void, std::string, std::string>(), "(Ljava/lang/String;Ljava/lang/String;)V" },
        { SignatureOf<void, std::string, int32_t>(), "(Ljava/lang/String;I)V" },
        { SignatureOf<int32_t, std::string>(), "(Ljava/lang/String;)I" },
        { SignatureOf<bool, std::string>(), "(Ljava/lang/String;)Z" },
        { SignatureOf<std::string, std::string, int32_t, bool>(), "(Ljava/lang/String;IZ)Ljava/lang/String;" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.formed, c.expected);
    }
    // The stored text is NUL-terminated, as RegisterNatives needs it.
    constexpr auto stored = host::jni::signature<void, bool>;
    // Length leaves out the terminator: "(Z)V" has length 4, and data[4] holds the NUL.
    EXPECT_EQ(stored.data[stored.Length()], '\0');
}

// Each pair is converted in both directions, so the table must hold only well-formed text, for
// which the conversion loses nothing.
TEST(JniStrings, Utf8BecomesUtf16AndBackUnchanged)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // E2 82 AC carries the bits 2, 02 and 2C, which join to 20AC. U+1F600 less 10000 is F600,
    // which splits into the pair D83D DE00. The case with an embedded NUL gives its length, as a
    // plain literal would end at the NUL.
    const Case cases[] = {
        { "", u"" },
        { "plain", u"plain" },
        { "caf\xC3\xA9", u"caf\u00E9" },
        { "\xE2\x82\xAC", u"\u20AC" },
        { "\xF0\x9F\x98\x80", u"\U0001F600" }, // beyond the BMP: a surrogate pair
        { std::string("a\0b", 3), std::u16string(u"a\0b", 3) },
        { "\xF4\x8F\xBF\xBF", u"\U0010FFFF" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::jni::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(host::jni::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

// Checked in one direction only: the replacement character does not tell which bytes it stood for,
// so there is no way back.
TEST(JniStrings, BrokenUtf8BecomesReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A valid but unfinished prefix such as E2 82 becomes one replacement. Bytes that cannot
    // continue a sequence each get their own: ED allows only 80 to 9F next, so ED A0 80 gives
    // three, and F4 allows only 80 to 8F, so F4 90 80 80 gives four.
    const Case cases[] = {
        { "\xFF", u"\uFFFD" }, { "a\x80z", u"a\uFFFDz" }, { "\xE2\x82", u"\uFFFD" }, // cut short: one replacement
        { "\xE2\x82z", u"\uFFFDz" }, // the byte that broke it is kept
        { "\xC0\xAF", u"\uFFFD\uFFFD" }, // overlong '/'
        { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" }, // an encoded surrogate
        { "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" }, // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::jni::Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
}

TEST(JniStrings, UnpairedSurrogatesFromJavaBecomeReplacementCharacters)
{
    // The literal is split because a hex escape takes every hex digit that follows, and "a" is
    // one. The letter after the lone high surrogate must survive.
    EXPECT_EQ(host::jni::Utf16ToUtf8(u"\xD800"
                                     u"a"),
        "\xEF\xBF\xBD"
        "a");
    EXPECT_EQ(host::jni::Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    // Low before high is no pair, so the two units are replaced separately.
    EXPECT_EQ(host::jni::Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JniException, KeepsTheJavaClassAndMessage)
{
    const host::jni::JavaException withMessage("java.lang.IllegalStateException", "broken");
    EXPECT_EQ(withMessage.ClassName(), "java.lang.IllegalStateException");
    EXPECT_EQ(withMessage.Message(), "broken");
    EXPECT_STREQ(withMessage.what(), "java.lang.IllegalStateException: broken");
    // With an empty message, what() is the class name alone, without the colon and space.
    EXPECT_STREQ(host::jni::JavaException("java.lang.Error", "").what(), "java.lang.Error");
}

TEST(JniWithoutVm, CallsFailClearly)
{
    // A JVM stays for the life of the process, so this test means something only when no earlier
    // test in the same process has started one.
    if (host::jni::Jvm::IsAvailable()) {
        GTEST_SKIP() << "a JVM is already embedded in this test process";
    }
    EXPECT_THROW(host::jni::Jvm::Env(), std::runtime_error);
    EXPECT_THROW(host::jni::Jvm::Vm(), std::runtime_error);
    // Naming a class already needs the VM; the failure comes from the constructor, before any call
    // is made.
    EXPECT_THROW(host::jni::JavaClass("com.zelvo.sdk.AndroidBridge"), std::runtime_error);
    EXPECT_THROW(host::jni::ThreadScope(), std::runtime_error);
}

} // namespace
