#include "exchange-standin/product/ProductContent.h"
#include "exchange-standin/service/ExchangeService.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace
{
constexpr int defaultPort = 8642;
constexpr int pollMs = 100;

volatile std::sig_atomic_t interrupted = 0;
} // namespace

int main (int argc, char** argv)
{
    for (const auto signal : { SIGINT, SIGTERM })
        std::signal (signal, [] (int) { interrupted = 1; });

    try
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        // A port that is not a number makes std::stoi throw, which ends in the usage text below.
        standin::ExchangeService service (standin::makeProductContent(), argc > 1 ? std::stoi (argv[1]) : defaultPort);

        std::cout << "Serving at " << service.getAddress() << "\n"
                  << "Put that address into Documents/Quillon/Korvex/lumen_service_url.txt, then sign in with any\n"
                  << "e-mail address and a password of your choice. Ctrl+C stops the service." << std::endl;

        while (interrupted == 0)
            juce::Thread::sleep (pollMs);

        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << "\nUsage: exchange-standin [port]" << std::endl;
        return 1;
    }
}
