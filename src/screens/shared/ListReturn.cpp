#include "src/screens/shared/ListReturn.h"

#include "host/engine/ProcessState.h"

#include <stdexcept>
#include <utility>

namespace prankcall {

namespace {

ListReturn::Rebuild& Installed()
{
    static ListReturn::Rebuild rebuild;
    return rebuild;
}

const host::ResetRegistration reset { [] { Installed() = nullptr; } };

} // namespace

void ListReturn::Install(Rebuild rebuild)
{
    Installed() = std::move(rebuild);
}

void ListReturn::RebuildList(host::UIView& list, SoundType type)
{
    if (!Installed()) {
        throw std::logic_error("no way back to the character list is installed");
    }
    Installed()(list, type);
}

} // namespace prankcall
