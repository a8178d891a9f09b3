#pragma once

#include <memory>
#include <mutex>

/** The process's one object of a type: built when nobody holds one, and destroyed when its last holder lets go. */
template <typename Type>
std::shared_ptr<Type> getOrCreateSharedInstance()
{
    static std::mutex mutex;
    static std::weak_ptr<Type> current;

    const std::scoped_lock lock (mutex);
    auto instance = current.lock();

    if (instance == nullptr)
    {
        instance = std::make_shared<Type>();
        current = instance;
    }

    return instance;
}
