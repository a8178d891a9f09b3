#pragma once

#include <string>
#include <utility>

namespace Halden
{

/** The answer to a change that may be refused. A success never allocates. */
struct Result
{
    static Result success() { return {}; }
    static Result failure (std::string reason) { return { false, 0, std::move (reason) }; }

    explicit operator bool() const { return ok; }
    bool operator== (const Result&) const = default;

    bool ok = true;
    int code = 0;
    std::string message = "OK";
};

} // namespace Halden
