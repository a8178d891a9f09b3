#pragma once

#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "platform/Opener.h"
#include "ui/exchange/ExchangeWindowFixture.h"

namespace exchange_test
{
/** Adds what the tests of accounts, profiles and uploads need. */
struct CommunityFixture : ExchangeWindowFixture
{
    CommunityFixture()
    {
        platform::setOpener ([this] (const std::string& link) { return openedLinks.addIfNotAlreadyThere (link); });
    }

    ~CommunityFixture() override { platform::setOpener ({}); }

    LumenManager& manager() const { return processor->lumenManager; }

    /** Waits for an alert in which something shows the text. Throws, and so ends the test, when none opens. */
    static juce::AlertWindow& alertWith (const juce::String& text)
    {
        const auto isOpen = [&] { return support::findAlert() && support::findByText (*support::findAlert(), text); };

        if (! support::pumpUntil (isOpen))
            throw std::runtime_error ("No alert shows \"" + text.toStdString() + "\"");

        return *support::findAlert();
    }

    static void choose (const juce::String& buttonText) { support::clickButton (alertWith (buttonText), buttonText); }

    static void typeInto (juce::Component& field, const juce::String& text)
    {
        support::click (field);
        support::pressKey (field, juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        support::typeText (field, text);
    }

    /** Goes through "My Profile" while signed out. */
    void signInByHand (const juce::String& address, const juce::String& password = "secret") const
    {
        window().requestMyProfileScreen();
        EXPECT_EQ (support::answerAlert ("OK"), "Error: Please log-in through the account section first.");

        auto& dialog = alertWith ("Sign in");
        support::typeText (dialog, address);
        typeInto (*dialog.getTextEditor ("Password"), password);
        takePicture ("sign-in");
        support::pressKey (dialog, juce::KeyPress::returnKey);
    }

    /** Saves a trace into the folder "Rack", and gives a copy of what was stored. */
    std::shared_ptr<Halden::Program> saveTrace (const std::string& name, ProgramType type = ProgramType::userTrace,
                                                Halden::Program program = getPrototypeProgram()) const
    {
        program.setMetadataValue (ProgramKeys::tracerPresetType, type == ProgramType::userTrace
                                                                     ? ProgramValues::signalChainPreset
                                                                     : ProgramValues::compressorPreset);

        auto& bank = processor->bankStore->getManager (type);
        EXPECT_EQ (bank.saveProgram (program, "Rack", name, { .overwrite = true }), "");
        return std::make_shared<Halden::Program> (*bank.findProgram ("Rack", name));
    }

    /** The next file dialog gives a picture whose centred square is green, between two red bars. */
    void offerPicture()
    {
        juce::Image picture (juce::Image::RGB, 300, 200, false);
        picture.clear (picture.getBounds(), juce::Colours::red);
        picture.clear ({ 50, 0, 200, 200 }, juce::Colours::lime);

        fileToChoose = getServiceUrlFile().getSiblingFile ("portrait.png");
        juce::FileOutputStream stream (fileToChoose);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    /** The last request to the path must hold that square, at this size. */
    void expectUploadedPicture (int side) const
    {
        const auto requests = server.getRequests ("/v1/user_info");
        ASSERT_FALSE (requests.empty());
        const auto data = requests.back().getFormValue ("profile_pic");
        const auto picture = juce::ImageFileFormat::loadFrom (data.data(), data.size());

        EXPECT_TRUE (data.starts_with ("\xff\xd8")) << "not a JPEG";
        EXPECT_EQ (support::countPixels (picture, juce::Colours::lime, 8), side * side);
    }

    juce::StringArray openedLinks;
};
} // namespace exchange_test
