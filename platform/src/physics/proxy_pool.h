// Proxies kept for the next component that enters the world. Objects switched on and off with
// the city's sectors take a kept proxy, with the capacity of its lists, instead of a new one.
#pragma once

#include <memory>
#include <vector>

namespace engine::detail {

template <class T>
class ProxyPool {
public:
    std::unique_ptr<T> Take() {
        if (spare.empty()) return std::make_unique<T>();
        std::unique_ptr<T> proxy = std::move(spare.back());
        spare.pop_back();
        return proxy;
    }

    // At least `count` kept.
    void Reserve(std::size_t count) {
        spare.reserve(count);
        while (spare.size() < count) Give(std::make_unique<T>());
    }

    // Frees what the proxy holds in Bullet and keeps the rest.
    void Give(std::unique_ptr<T> proxy) {
        proxy->Clear();
        spare.push_back(std::move(proxy));
    }

private:
    std::vector<std::unique_ptr<T>> spare;
};

}  // namespace engine::detail
