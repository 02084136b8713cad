/*
 * Converts text between UTF-8 and UTF-16 and carries it to and from Java strings. ToJavaString
 * decodes first and then hands the units to the VM; ToStdString copies the units out and encodes
 * them last. Both call ThrowIfPending after their JNI calls, so a failure in the VM leaves here as
 * a C++ exception.
 */
#include "host/jni/JavaString.h"

#include "host/engine/Utf8.h"
#include "host/jni/JavaException.h"

#include <limits>
#include <stdexcept>

namespace host::jni {

namespace {

// Code points from 0x10000 up become a surrogate pair. For U+1F600 the rest is 0xF600: its upper
// bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        AppendUtf16(out, DecodeUtf8(bytes + i, text.size() - i, length));
        // Progress depends on DecodeUtf8 setting a length of at least 1, even for malformed bytes.
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate at the very end has no partner; the bounds test keeps text[i + 1]
        // inside the view.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

LocalRef<jstring> ToJavaString(JNIEnv& env, std::string_view text)
{
    const std::u16string units = Utf8ToUtf16(text);
    // Checked before the cast below, since jsize is a signed 32-bit count.
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        throw std::length_error("JVM: string too long for Java");
    }
    LocalRef<jstring> made(
        env, env.NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    ThrowIfPending(env);
    if (!made) {
        throw std::runtime_error("JVM: NewString failed");
    }
    return made;
}

std::string ToStdString(JNIEnv& env, jstring text)
{
    if (text == nullptr) {
        return {};
    }
    const jsize length = env.GetStringLength(text);
    ThrowIfPending(env);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    if (length > 0) {
        env.GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        ThrowIfPending(env);
    }
    return Utf16ToUtf8(units);
}

} // namespace host::jni
