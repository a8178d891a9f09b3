#pragma once

#include "halden/core/Result.h"
#include "halden/core/containers/HeapBlock.h"

namespace Halden::juce_ext
{
/** Turns stored host state that is not plain JSON back into JSON. */
class AudioApplicationStateEncryptor
{
public:
    using Bytes = HeapBlock<unsigned char>;

    virtual ~AudioApplicationStateEncryptor() = default;

    virtual Result encrypt (const Bytes& input, Bytes& output) = 0;
    virtual Result decrypt (const Bytes& input, Bytes& output) = 0;
};

/** Copies the bytes as they are. */
class DummyAudioApplicationStateEncryptor final : public AudioApplicationStateEncryptor
{
public:
    Result encrypt (const Bytes& input, Bytes& output) override
    {
        output.copyFrom (input.data(), input.size());
        return Result::success();
    }

    Result decrypt (const Bytes& input, Bytes& output) override { return encrypt (input, output); }
};
} // namespace Halden::juce_ext
