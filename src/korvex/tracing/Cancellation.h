#pragma once

#include "korvex/tracing/TracingError.h"

#include <functional>

/** Lets long work find out that nobody waits for it any more. Without a question to ask it never cancels. */
class Cancellation
{
public:
    Cancellation() = default;
    explicit Cancellation (std::function<bool()> shouldCancel) : question (std::move (shouldCancel)) {}

    bool isRequested() const { return question && question(); }

    /** Throws the TracingError of a cancelled capture. */
    void check() const
    {
        if (isRequested())
            throw TracingError (TracingErrors::cancelled);
    }

private:
    std::function<bool()> question;
};
