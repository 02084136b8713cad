#pragma once

#include "host/jni/References.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace host::jni {

// Strings cross as UTF-16 (NewString / GetStringRegion), not through JNI's
// modified UTF-8, so that characters beyond the BMP and embedded NULs survive
// the crossing. Bytes that are not valid UTF-8 become U+FFFD, and so do
// unpaired surrogates coming back from Java.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// A new Java string; throws JavaException when the VM cannot make it.
LocalRef<jstring> ToJavaString(JNIEnv& env, std::string_view text);
// A Java null string reads as the empty string.
std::string ToStdString(JNIEnv& env, jstring text);

} // namespace host::jni
