#pragma once

#include <memory>
#include <mutex>

/** The one object of a type that a process has while anyone holds it. The arguments matter only when none exists. */
template <typename Type>
class SharedInstance
{
public:
    template <typename... Arguments>
    static std::shared_ptr<Type> obtain (Arguments&&... arguments)
    {
        const std::scoped_lock lock (mutex);
        auto instance = current.lock();

        if (instance == nullptr)
            current = instance = std::make_shared<Type> (std::forward<Arguments> (arguments)...);

        return instance;
    }

private:
    static inline std::mutex mutex;
    static inline std::weak_ptr<Type> current;
};
