#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace host {

// The suffix of the temporary file a write goes through before it replaces
// the real one. In a locked data folder a file with it is always a leftover
// of an interrupted write, whichever process made it.
inline constexpr std::string_view kTemporarySuffix = ".savetmp";

// A temporary name for `file` that no other writer uses:
// "<file>.<process id>.<count of this process's writes>.savetmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// The new content is in place, but the folder could not be synced after the
// rename: whether the rename survives a power cut is unknown.
class FolderSyncError : public std::system_error {
public:
    using std::system_error::system_error;
};

// Replaces `file` with `text` so that a crash at any moment leaves either the
// old content or the new one: the text goes to a temporary file in the same
// folder, which is synced and closed, renamed over `file`, and then the folder
// is synced so that the rename itself is durable. Throws std::system_error
// naming the step that failed, the temporary file removed, or FolderSyncError
// when only the last step failed. A name that holds anything but a regular
// file (or a link to one) is left as it is, with std::runtime_error.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files that interrupted writes left in `folder`; call
// it only while holding the folder's lock, which keeps other writers out.
// Entries it cannot inspect or remove are skipped with a warning, and a folder
// it cannot list is left alone with a warning. Returns how many were removed.
int RemoveTemporaryFiles(const std::filesystem::path& folder);

} // namespace host
