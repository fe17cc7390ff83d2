// The stored profile: the player's progress and settings between runs.
//
// Every value is stored as the serializer's JSON text under "v1_3_" + the caller's key, and
// every write saves the store at once. A read names a default that it stores and returns when
// the value is missing or unreadable. An array under key K keeps its count under K + "Length"
// and item i under K + i.
//
// The progress reset clears the keys of the subsystems above this one. Each of them fills its
// slot with `SetProgressResetStep` when it starts; the reset runs the slots in their fixed order.
#pragma once

#include "core/sorvale_serializier.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class BaseProfile {
public:
    class NullValueStoredExeption : public std::exception {
    public:
        const char* what() const noexcept override { return "BaseProfile.NullValueStoredExeption"; }
    };

    // The reset's steps, in the order it runs them.
    enum class ProgressResetStep {
        ClearStatLevels,            // the keys named by StatsList
        ClearWeaponKeys,            // the keys named by WeaponNameList
        ClearQwestKeys,             // the keys named by QwestProfileList
        ClearCompletedTrainings,    // TrainingManager.ClearCompletedTrainingsInfo
        ClearBoughtItems,           // ShopManager.ClearBI(false)
        ClearLoadout,               // PlayerStoreProfile.ClearLoadout
        ClearPlayerRelations,       // FactionsManager.ClearPlayerRelations
        ClearPlayerInfo,            // PlayerInfoManager.ClearPlayerInfo
        ClearVehicleKey,            // GarageManager.ClearVehicleKey
        ClearTakenCollections,      // CollectionPickUpsManager.ClearTakenCollections
        Count
    };
    using ResetStep = void (*)();
    static void SetProgressResetStep(ProgressResetStep step, ResetStep run);
    // Fills a slot when the program starts, so the subsystem that owns it needs no start-up call:
    //     const BaseProfile::ProgressResetRegistrar registrar(Step::ClearVehicleKey, &GarageManager::ClearVehicleKey);
    struct ProgressResetRegistrar {
        ProgressResetRegistrar(ProgressResetStep step, ResetStep run) { SetProgressResetStep(step, run); }
    };
    // Deletes the keys named by every value of E (no save); the reset's first steps.
    template <Game::GlobalComponent::NamedEnum E>
    static void ClearValuesNamedBy() {
        for (const auto& entry : Game::GlobalComponent::EnumNames<E>::values) ClearValue(entry.second);
    }

    template <class T>
    static void StoreValue(const T& value, std::string_view key);
    template <class T>
    static T ResolveValue(std::string_view key, const T& defaultValue);
    // T's empty value when nothing readable is stored; the failure is logged.
    template <class T>
    static T ResolveValueWitoutDefault(std::string_view key);
    // Throws NullValueStoredExeption when nothing readable is stored.
    template <class T>
    static T GetValue(std::string_view key);
    // The standard conversion of a stored scalar; throws SorvaleError when it does not convert.
    template <class T>
    static T To(const Game::GlobalComponent::SorvaleObject& value);

    template <class T>
    static void StoreArray(const std::vector<T>& values, std::string_view key);
    // Empty when the stored count is 0, absent or negative.
    template <class T>
    static std::vector<T> ResolveArray(std::string_view key);
    static void ClearArray(std::string_view key);
    template <class T>
    static void StoreLastElementOfArray(const T& value, std::string_view key);

    static void ClearValue(std::string_view key);
    static bool HasKey(std::string_view key);
    // Every key of the store, prefixed or not.
    static void ClearProfile();
    // The progress reset: the system settings and the keys written straight into the store survive.
    static void ClearBaseProfileWithoutSystemSettings();

    static float SoundVolume();
    static void SetSoundVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static bool SkipTraining();
    static void SetSkipTraining(bool value);

private:
    static std::string StoredKey(std::string_view key);
    static std::string IndexKey(std::string_view key, int index);
    static std::string LengthKey(std::string_view key);
    static std::string StoredText(std::string_view key);
    static void StoreText(std::string_view key, const std::string& text);
    // Without saving the store.
    static void SetText(std::string_view key, const std::string& text);
    static void SaveStore();
    static void LogLoadError(std::string_view key);

    static std::int64_t ToInt64(const Game::GlobalComponent::SorvaleObject& value, std::int64_t min, std::int64_t max);
    static double ToDouble(const Game::GlobalComponent::SorvaleObject& value);
    static bool ToBoolean(const Game::GlobalComponent::SorvaleObject& value);
    static std::string ToText(const Game::GlobalComponent::SorvaleObject& value);

    // The value read through the serializer, scalars converted with To.
    template <class T>
    static T Read(std::string_view key);
};

template <class T>
T BaseProfile::To(const Game::GlobalComponent::SorvaleObject& value) {
    using namespace Game::GlobalComponent;
    if (std::holds_alternative<std::nullptr_t>(value)) return T{};
    if constexpr (NamedEnum<T>) {
        const auto* stored = std::get_if<SorvaleEnumValue>(&value);
        if (!stored || stored->typeName != EnumNames<T>::typeName) throw SorvaleError("BaseProfile: not a " + std::string(EnumNames<T>::typeName));
        T result{};
        sorvale::Codec<T>::Read(stored->content, result);
        return result;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToBoolean(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(ToInt64(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        return sorvale::NarrowToSingle(ToDouble(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return ToDouble(value);
    } else {
        static_assert(std::is_same_v<T, std::string>, "To converts scalars");
        return ToText(value);
    }
}

template <class T>
T BaseProfile::Read(std::string_view key) {
    using namespace Game::GlobalComponent;
    const std::string text = StoredText(key);
    if constexpr (sorvale::Codec<T>::scalar) {
        const SorvaleObject value = SorvaleSerializier::JSONDeserialize(text);
        if (std::holds_alternative<std::nullptr_t>(value)) throw NullValueStoredExeption();
        return To<T>(value);
    } else {
        if (sorvale::Parse(text).is_null()) throw NullValueStoredExeption();
        return SorvaleSerializier::JSONDeserialize<T>(text);
    }
}

template <class T>
void BaseProfile::StoreValue(const T& value, std::string_view key) {
    StoreText(key, Game::GlobalComponent::SorvaleSerializier::JSONSerialize(value));
}

template <class T>
T BaseProfile::ResolveValue(std::string_view key, const T& defaultValue) {
    try {
        return Read<T>(key);
    } catch (const std::exception&) {
        StoreValue(defaultValue, key);
        return defaultValue;
    }
}

template <class T>
T BaseProfile::ResolveValueWitoutDefault(std::string_view key) {
    try {
        return Read<T>(key);
    } catch (const NullValueStoredExeption&) {
        return T{};
    } catch (const std::exception&) {
        LogLoadError(key);
        return T{};
    }
}

template <class T>
T BaseProfile::GetValue(std::string_view key) {
    try {
        return Read<T>(key);
    } catch (const std::exception&) {
        throw NullValueStoredExeption();
    }
}

template <class T>
void BaseProfile::StoreArray(const std::vector<T>& values, std::string_view key) {
    using Game::GlobalComponent::SorvaleSerializier;
    // The count and the items reach the disk together, in one save.
    SetText(LengthKey(key), SorvaleSerializier::JSONSerialize(static_cast<int>(values.size())));
    for (std::size_t i = 0; i < values.size(); ++i) {
        SetText(IndexKey(key, static_cast<int>(i)), SorvaleSerializier::JSONSerialize(values[i]));
    }
    SaveStore();
}

template <class T>
std::vector<T> BaseProfile::ResolveArray(std::string_view key) {
    const int count = ResolveValue(LengthKey(key), 0);
    std::vector<T> items;
    for (int i = 0; i < count; ++i) items.push_back(ResolveValueWitoutDefault<T>(IndexKey(key, i)));
    return items;
}

template <class T>
void BaseProfile::StoreLastElementOfArray(const T& value, std::string_view key) {
    const int count = ResolveValue(LengthKey(key), 0);
    StoreValue(count + 1, LengthKey(key));
    StoreValue(value, IndexKey(key, count));
}
