#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// The suffix of the temporary file a write goes through before it replaces
// the real one; a file with it is always a leftover of an interrupted write.
inline constexpr std::string_view kTemporarySuffix = ".savetmp";

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// Replaces `file` with `text` so that a crash at any moment leaves either the
// old content or the new one: the text goes to a temporary file in the same
// folder, which is synced and closed, renamed over `file`, and then the folder
// is synced so that the rename itself is durable. Throws std::system_error
// naming the step that failed; the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files that interrupted writes left in `folder`.
// Returns how many were removed.
int RemoveTemporaryFiles(const std::filesystem::path& folder);

} // namespace host
