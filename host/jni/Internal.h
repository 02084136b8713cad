#pragma once

// Shared by the layer's own sources only; not part of the public API.

#include "host/jni/References.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace host::jni::detail {

// Loads a class through the class loader captured when the VM was attached or
// embedded. `dottedName` uses '.' separators. A missing class throws
// JavaException("java.lang.NoClassDefFoundError", name).
LocalRef<jclass> LoadClass(JNIEnv& env, const std::string& dottedName);

// "a/b/C" and "a.b.C" both give "a.b.C".
std::string DottedName(std::string_view qualifiedName);

} // namespace host::jni::detail
