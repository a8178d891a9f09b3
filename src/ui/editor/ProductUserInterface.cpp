#include "ui/editor/ProductUserInterface.h"

#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

namespace
{
constexpr int tickIntervalMs = 33;

class DefaultLookAndFeel
{
public:
    DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get()); }
    ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

private:
    juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;
};

class ProductUserInterface final : public KorvexUserInterface
{
public:
    std::unique_ptr<juce::AudioProcessorEditor> createEditor (KorvexProfilerAudioProcessor& processor) override
    {
        auto editor = std::make_unique<KorvexProfilerAudioProcessorEditor> (processor);
        editor->startTimer (tickIntervalMs);
        return editor;
    }

private:
    juce::SharedResourcePointer<DefaultLookAndFeel> lookAndFeel;
};
} // namespace

std::unique_ptr<KorvexUserInterface> createProductUserInterface()
{
    return std::make_unique<ProductUserInterface>();
}
