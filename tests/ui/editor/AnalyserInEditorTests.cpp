/*
 * Plays generated music through the real plug-in and checks the analyser as part of the open
 * editor. The processor gets the audio in blocks, and the spectrum's timer callback is called by
 * hand after each one. Settings are chosen in the popup's own combo boxes, and ticks then carry
 * them to the views. The scale has to be set before open(), which builds the editor at that size.
 */
#include "support/Music.h"
#include "ui/editor/EditorTest.h"

using namespace support;

class AnalyserInEditor : public EditorTest
{
};

TEST_F (AnalyserInEditor, FollowsTheAudioTheSettingsAndTheHostsRate)
{
    processor.setSessionMetadata (SessionKeys::guiScalingFactor, 0.75);
    setChain ({ ModuleId::eq1, ModuleId::limiter });
    open();

    auto& spectrum = find<SpectrumComponentV2>();
    Stereo music { makeMusic (2.1, sampleRate, 1), makeMusic (2.1, sampleRate, 2) };

    // 2.1 seconds at 48 kHz are 100800 samples, or 63 whole blocks of 1600, each a thirtieth of a
    // second long.
    for (size_t start = 0; start < music.left.size(); start += 1600)
    {
        plugin.process (music, start, 1600);
        spectrum.timerCallback();
    }

    EXPECT_GT (std::ranges::max (spectrum.getAnalysis().getAverage().levels), -40.0f);
    renderToPng (*editor, "editor-analyser");

    const auto choose = [this] (const char* setting, int value)
    {
        auto* box = findByText<juce::ComboBox> (find<HeaderComponent>().getSettingsPopup(), setting);
        box->setSelectedId (value, juce::sendNotificationSync);
        tick();
    };

    choose ("Window Size", 8192);
    choose ("Refresh Rate", 120);
    EXPECT_EQ (spectrum.getAnalysis().getFftSize(), 8192);
    // 1000 ms / 120 is 8.33, which becomes a whole 8 ms.
    EXPECT_EQ (find<WaveformComponentV2>().getTimerInterval(), 8);
    EXPECT_TRUE (pumpUntil ([&] { return spectrum.getTimerInterval() == 8; }));

    // Twice the rate needs twice the samples for the same time span: 8192 / 48000 and 16384 /
    // 96000 are both about 0.17 s.
    plugin.prepare (96000, blockSize);
    tick();
    EXPECT_EQ (spectrum.getAnalysis().getFftSize(), 16384);
}

TEST_F (AnalyserInEditor, APanelsTitleChoosesTheView)
{
    setChain ({ ModuleId::eq1, ModuleId::limiter });
    open();
    ASSERT_TRUE (find<SpectrumComponentV2>().isVisible());

    auto* title = findByText<juce::Label> (find<ModulesViewportChildComponent>(), "LIMITER");
    ASSERT_NE (title, nullptr);
    click (*title);
    tick();
    EXPECT_TRUE (find<WaveformComponentV2>().isVisible());
}

TEST_F (AnalyserInEditor, PassesTheWheelTurnedOverItOnToWhatHoldsTheEditor)
{
    processor.setSessionMetadata (SessionKeys::guiScalingFactor, 0.5);
    setChain ({ ModuleId::eq1, ModuleId::limiter });
    open();

    // A host that shows the plug-in's window in a smaller, scrolling one of its own.
    juce::Viewport hostView;
    hostView.setViewedComponent (editor.get(), false);
    hostView.setSize (editor->getWidth(), editor->getHeight() / 2);
    showOnDesktop (hostView);

    auto& spectrum = find<SpectrumComponentV2>();
    ASSERT_TRUE (spectrum.isShowing());
    turnWheel (spectrum, -0.5f);
    EXPECT_GT (hostView.getViewPositionY(), 0) << "the spectrum uses the wheel itself, and passes it on too";
    // The viewport does not own the editor, which the fixture deletes, so it lets go of it before
    // it is destroyed itself.
    hostView.setViewedComponent (nullptr, false);
}
