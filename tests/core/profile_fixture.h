// A fresh in-memory stored-settings store for each test.
#pragma once

#include "core/base_profile.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace core_testing {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryPrefsStore>();
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
    }
    void TearDown() override { engine::Prefs::SetStore(nullptr); }

    // The text stored under the full key, or "<absent>".
    std::string Stored(const std::string& fullKey) const {
        if (!engine::Prefs::HasKey(fullKey)) return "<absent>";
        return engine::Prefs::GetString(fullKey);
    }

    // The progress reset, then a restart of the store: what it left unsaved is gone.
    void ResetProgressAndRestart() {
        BaseProfile::ClearBaseProfileWithoutSystemSettings();
        store->Restart();
    }

    engine::MemoryPrefsStore* store = nullptr;
};

}  // namespace core_testing
