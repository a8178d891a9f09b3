#include "fuzz/targets/Target.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/markup/MarkupDisplay.h"

namespace fuzz
{
namespace
{
/** The input is laid out and painted, as markup and as Markdown. */
class MarkupTarget final : public Target, private MarkupDisplay::FileSource
{
public:
    MarkupTarget()
    {
        display.getStyle().fileSource = this;
        display.setSize (240, 160);
    }

    Inputs makeSeeds() override
    {
        return { "# A\n## B\n*b* _i_ <c:red>r</c> <c#F80>h</c> \\\\ é\n\n[[https://a.b|c]]",
                 "- a\n  - *b*\n12. c\nINFO: i\nWARNING: w",
                 "{{a.png?200}}\n[[https://a.b|{{b.png}}]]\n{{lost}}",
                 "^ h ^ i |\n| [[https://a.b|c]] | {{a.png?50}} |",
                 "**b** *i* __u__ [l](https://a.b) <https://a.b>\n* x\n+ y\n![a](a.png?20)",
                 "| a | b |\n|---|:-:|\n| [c](d) | ![e](a.png) |" };
    }

    bool run (const std::string& input) override
    {
        for (const auto setText : { &MarkupDisplay::setMarkupString, &MarkupDisplay::setMarkdownString })
        {
            (display.*setText) (Halden::juce_ext::toJuceString (input));
            display.createComponentSnapshot (display.getLocalBounds());
        }

        return true;
    }

private:
    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) override
    {
        return fileName.endsWith (".png") ? std::make_unique<juce::DrawableImage> (picture) : nullptr;
    }

    const juce::Image picture { juce::Image::RGB, 40, 10, true };
    MarkupDisplay display;
};
} // namespace

std::unique_ptr<Target> createMarkupTarget()
{
    return std::make_unique<MarkupTarget>();
}
} // namespace fuzz
