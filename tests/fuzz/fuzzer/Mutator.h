#pragma once

#include "fuzz/targets/Target.h"
#include "halden/core/Json.h"

#include <random>

namespace fuzz
{
/** Makes new inputs from old ones. An input that ends in a JSON document mostly stays one, with other values and
    another structure; so does a document inside one of its texts. Anything else has its bytes changed.
*/
class Mutator
{
public:
    /** Learns the keys, texts and values of the seeds. */
    explicit Mutator (const Inputs& seeds);

    /** The donor may lend some of its bytes. */
    std::string mutate (std::string input, const std::string& donor);

    std::size_t below (std::size_t limit) { return random() % limit; }
    bool oneIn (std::size_t chances) { return below (chances) == 0; }
    const auto& pick (const auto& list) { return list[below (std::size (list))]; }

private:
    void learn (const Halden::Json& value);

    void mutateBytes (std::string& bytes, const std::string& donor);
    void mutateValue (Halden::Json& value);
    void mutateContainer (Halden::Json& container);
    void mutateNumber (Halden::Json& number);
    void mutateText (std::string& text);
    void mutateEncodedFloat (std::string& text);

    std::mt19937_64 random { std::random_device()() };
    std::vector<std::string> words;
    std::vector<Halden::Json> values;
};
} // namespace fuzz
