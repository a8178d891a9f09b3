/*
 * Gives panel tests a fixture that builds one panel from its id, shows it in a window and drives
 * it with clicks and keys at panel coordinates. A test sets parameters through the host, lets the
 * panel catch up with settle(), then reads back parameters, metadata or shown texts. The panel
 * pointer is null until open() has run, so that call comes before any helper that touches the
 * panel.
 */
#pragma once

#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"
#include "support/views/ViewTest.h"
#include "ui/panels/ModuleFactory.h"
#include "ui/panels/TraceBrowserHost.h"

#include <set>

/** One live panel at its design size, in a real window, on a real processor. */
class PanelTest : public support::ViewTest
{
protected:
    struct Window : support::ViewWindow, TraceBrowserHost
    {
        using ViewWindow::ViewWindow;

        /* Keeps the request instead of opening a browser, so a test can check what the panel asked
           for. */
        void browseStoredTraces (const Request& request) override { requests.push_back (request); }

        std::vector<Request> requests;
    };

    void open (ModuleId id)
    {
        panel = createModuleComponent (id, processor);
        window.show (*panel);
    }

    /** As many ticks as it takes for a panel, and then the sub-panel that it shows, to follow the processor. */
    void settle()
    {
        for (int tick = 0; tick < 8; ++tick)
            IdentifiableModule::tickChild (*panel);
    }

    void set (int parameter, float value) { host.set (parameter, value); }

    float get (int parameter) const { return host.get (parameter); }

    std::vector<float> getAll() const
    {
        std::vector<float> values;

        for (int parameter = 0; parameter < ParameterIndex::count; ++parameter)
            values.push_back (get (parameter));

        return values;
    }

    /* Expects a snapshot from getAll(), whose index is the parameter number. The comparison is
       exact: if parameter 3 alone goes from 0.5 to 0.25, the result is { 3 }. */
    std::set<int> getChangedSince (const std::vector<float>& before) const
    {
        std::set<int> changed;

        for (int parameter = 0; parameter < ParameterIndex::count; ++parameter)
            if (get (parameter) != before[(size_t) parameter])
                changed.insert (parameter);

        return changed;
    }

    std::string getEntry (const char* key) const { return Halden::json::asString (processor.getProgramMetadata (key)); }
    bool getFlag (const char* key) const { return Halden::json::asBool (processor.getSessionMetadata (key)); }

    void clickAt (int x, int y) { support::click (*panel, juce::Point (x, y)); }
    /* The point must lie inside the panel. A component of another type makes the reference cast
       throw std::bad_cast. */
    FilmStripKnob& getKnobAt (int x, int y) { return dynamic_cast<FilmStripKnob&> (*panel->getComponentAt (x, y)); }
    bool shows (const juce::String& text) { return support::getShownTexts (*panel).contains (text); }

    void choose (int x, int y, const juce::String& item)
    {
        clickAt (x, y);
        EXPECT_TRUE (support::chooseMenuItem (item)) << item;
    }

    void typeIntoKnobAt (int x, int y, const juce::String& text)
    {
        support::rightClick (*panel, juce::Point (x, y));
        support::typeText (*panel, text);
        support::pressKey (*panel, juce::KeyPress::returnKey);
        support::pumpPendingMessages();
    }

    /** Plays a sine, with the peak level of each channel. */
    void play (float leftPeak, float rightPeak, double frequency = 1000.0)
    {
        const double rate = processor.getSampleRate();
        /* 0.3 seconds of sound, which is 14400 samples at 48 kHz. */
        const auto sine = [&] (float peak)
        { return support::makeSine<float> (frequency, rate, (size_t) (0.3 * rate), peak); };
        host.play ({ sine (leftPeak), sine (rightPeak) });
    }

    /* Members are destroyed from the bottom up: the panel goes before the window and the processor
       it was built on, and the scratch home goes last. */
    const support::ScratchHome home;
    support::PlayingProcessor host;
    KorvexProfilerAudioProcessor& processor = host.processor;
    Window window { processor, 500, 600 };
    std::unique_ptr<IdentifiableModule> panel;
};
