/*
 * Keeps the shared list of manager places, which each place joins when constructed and leaves when
 * destroyed.
 */
#include "core/scene_singleton.h"

namespace {

// Created on first use, so static places in different source files can register whatever their
// initialization order, and the list outlives them.
std::vector<const SceneSingletonBase*>& Places() {
    static std::vector<const SceneSingletonBase*> places;
    return places;
}

}  // namespace

SceneSingletonBase::SceneSingletonBase(std::string className, SingletonWins rule)
    : className(std::move(className)), rule(rule) {
    Places().push_back(this);
}

SceneSingletonBase::~SceneSingletonBase() { std::erase(Places(), this); }

void SceneSingletonBase::ThrowNotInitialized() const { throw std::runtime_error(className + " is not initialized"); }

void SceneSingletonBase::LogNotInitialized() const { engine::Debug::LogError(className + " is no initialized"); }

const std::vector<const SceneSingletonBase*>& SceneSingletons() { return Places(); }
