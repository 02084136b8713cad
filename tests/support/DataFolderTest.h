#pragma once

#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/savefile/SaveFile.h"
#include "src/core/ServiceLocator.h"
#include "tests/support/HostTest.h"

#include <filesystem>

namespace testing_support {

// A character's use reaches the hub's worker, which saves the mark on the save
// writer: both settle before the process ends or the data folder goes.
inline void SettleSaves()
{
    if (prankcall::ServiceLocator::Instance().IsRegistered<host::IMessageHub>()) {
        prankcall::ServiceLocator::Instance().Resolve<host::IMessageHub>()->Drain();
    }
    host::SaveFile::Drain();
}

// A data folder of its own for each test, removed afterwards; the app's saves
// settle before its process ends, in the test's middle as at its end.
class DataFolderTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        dataDir = OwnFolder("");
        std::filesystem::remove_all(dataDir);
    }

    void TearDown() override
    {
        Settle();
        HostTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    static void Settle() { SettleSaves(); }

    // The process ends, as between two launches; the data folder stays.
    static void EndProcess()
    {
        Settle();
        host::ProcessState::ResetAll();
    }

    // The process ends and the data folder goes: the next case of a table
    // starts as a first launch.
    void StartAfresh() const
    {
        EndProcess();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;
};

} // namespace testing_support
