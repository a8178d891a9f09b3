#include "fuzz/fuzzer/Fuzzer.h"
#include "platform/Opener.h"
#include "support/ScratchHome.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr auto usage = "korvex-fuzz                        lists the targets\n"
                       "korvex-fuzz TARGET FOLDER SECONDS  fuzzes one\n"
                       "korvex-fuzz TARGET FILE            runs one input\n";
}

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    const auto targets = fuzz::getTargets();

    if (arguments.empty())
    {
        for (const auto& target : targets)
            std::cout << target.name << '\n';

        return 0;
    }

    const auto entry = std::ranges::find (targets, arguments[0], &fuzz::TargetEntry::name);

    if (entry == targets.end() || arguments.size() < 2 || arguments.size() > 3)
    {
        std::cerr << usage;
        return 2;
    }

    const support::ProcessHome home;
    platform::setOpener ([] (const std::string&) { return true; });
    const juce::ScopedJuceInitialiser_GUI juce;

    if (arguments.size() == 2)
    {
        std::cout << (entry->create()->run (fuzz::readInput (arguments[1])) ? "taken\n" : "refused\n");
        return 0;
    }

    // The product reports every load and every refusal.
    std::cout.setstate (std::ios::failbit);
    std::cerr.setstate (std::ios::failbit);

    return fuzz::Fuzzer (*entry, arguments[1]).runFor (std::chrono::seconds (std::stol (arguments[2]))) ? 0 : 1;
}
