// A runtime with its own data folder for the outside-service stand-ins.
#pragma once

#include "engine_test_support.h"
#include "temp_folder.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/sdk.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine::testing {

class SdkTest : public EngineTest {
protected:
    SdkTest() { DataFolders::SetDataDir(folder.path()); }
    ~SdkTest() override {
        Sdk::WaitForWorkers();
        DataFolders::SetDataDir({});
    }

    std::filesystem::path SdkFile(const std::string& name) const { return folder.path() / "sdk" / name; }

    void WriteSdkFile(const std::string& name, const std::string& text) {
        Files::CreateDirectory(folder.path() / "sdk");
        ASSERT_TRUE(Files::WriteAllText(SdkFile(name), text));
    }

    // Lets the worker finish, then runs a frame of no time so delivered callbacks run.
    void Settle() {
        Sdk::WaitForWorkers();
        Step(1, 0);
    }

    TempFolder folder;
};

// Callback records from any thread.
class Calls {
public:
    void Add(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

}  // namespace engine::testing
