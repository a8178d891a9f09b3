/*
 * Tests how a user picks compressor, saturation, reverb and delay models, and how the panels show
 * the choice. The fixture offers steps shared by the tests: opening a menu and reading it, storing
 * a trace, measuring the drawn pixels of a label and walking through the shipped responses at
 * three sizes. Behaviour is checked through the program's metadata and the undo history, while
 * appearance is checked on rendered images. Positions are given in units of a panel of 229 by 415
 * and multiplied by the scale under test.
 */
#include "PanelTest.h"

#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/look/Fonts.h"
#include "ui/panels/controls/PanelColours.h"
#include "ui/panels/controls/TransparentButton.h"
#include "ui/panels/space/ResponseSelector.h"

using namespace ProgramKeys;

namespace
{
class ModelChoice : public PanelTest
{
protected:
    // Reads the items while the menu is open, then closes it and lets the pending messages run, so
    // that the next click does not meet a menu that is still closing.
    juce::StringArray getMenuAt (int x, int y)
    {
        clickAt (x, y);
        const auto items = support::getMenuItems();
        juce::PopupMenu::dismissAllActiveMenus();
        support::pumpPendingMessages();
        return items;
    }

    void clickArrow (const char* name) { support::click (*support::findByText (*panel, name)); }

    void storeCompressorTrace (const char* bank, const char* name)
    {
        // Works on a copy, so that marking it as a compressor preset leaves the current program
        // untouched.
        auto program = processor.currentProgram;
        program.setMetadataValue (tracerPresetType, ProgramValues::compressorPreset);
        // An empty string means that saving succeeded; otherwise the assertion prints the returned
        // message.
        ASSERT_EQ (processor.bankStore->getCompressorTracesManager().saveProgram (program, bank, name), "");
    }

    /** Where a label draws something, in the panel's coordinates. */
    static juce::Rectangle<int> findInk (juce::Component& label)
    {
        // Pixels with an alpha of 96 or less are ignored, so the faint fringe of smoothed edges
        // does not widen the result. The rectangle grows by one pixel at a time and stays empty if
        // nothing is drawn strongly enough.
        const auto image = support::render (label);
        juce::Rectangle<int> ink;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 96)
                    ink = ink.isEmpty() ? juce::Rectangle (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink + label.getPosition();
    }

    /** The screen's value label on a row, by the centre the panel gives it. */
    juce::Label* findValue (int valueX, int y, double scale)
    {
        // The label has no fixed text to search for, so its place identifies it. One pixel of
        // tolerance absorbs the rounding at small sizes: 150 * 0.75 is 112.5. Empty labels at the
        // same place are passed over.
        for (auto* label : support::findChildren<juce::Label> (*panel))
            if (std::abs (label->getBounds().getCentreX() - valueX * scale) <= 1
                && std::abs (label->getBounds().getCentreY() - y * scale) <= 1 && label->getText().isNotEmpty())
                return label;

        return nullptr;
    }

    /** Shows every item of the product's packs in turn at every size, chosen as a user would, and hands over the
        value of each row with arrows: the label, the row's name and a trace. */
    void forEachShippedName (const std::function<void (juce::Label&, const juce::String&, const juce::String&)>& check)
    {
        for (const double scale : { 0.5, 0.75, 1.0 })
        {
            for (const auto& [module, valueX] : { std::pair (ModuleId::reverb, 140), { ModuleId::delay, 150 } })
            {
                open (module);
                // The cast cuts off fractions, so a scale of 0.75 gives 171 by 311.
                panel->setSize ((int) (229 * scale), (int) (415 * scale));

                // The box that holds the choices is not visible itself, hence the search that
                // includes hidden components.
                auto& menu = *support::findChild<juce::ComboBox> (*panel, support::Search::includeHidden);
                // Opens the menu once before its ids are read, and closes it again so that it does
                // not cover the panel.
                support::click (*support::findByText<TransparentButton> (*panel, "TYPE"));
                juce::PopupMenu::dismissAllActiveMenus();
                support::pumpPendingMessages();
                std::vector<int> ids;

                // The iterator also descends into submenus. Entries that merely open a submenu are
                // skipped, which leaves the responses.
                for (juce::PopupMenu::MenuItemIterator item (*menu.getRootMenu(), true); item.next();)
                    if (item.getItem().subMenu == nullptr)
                        ids.push_back (item.getItem().itemID);

                // Guards against an empty menu, with which the loop below would pass without
                // checking a thing.
                ASSERT_GE (ids.size(), 5u);

                for (const int id : ids)
                {
                    // The synchronous notification has the choice handled before settle lets the
                    // panel catch up.
                    menu.setSelectedId (id, juce::sendNotificationSync);
                    settle();

                    // The value is looked up again after each choice. A check may change the
                    // label's text but has to restore it, as the label goes on being used.
                    for (const auto& [row, y] : { std::pair ("UNIT", 76), { "TYPE", 97 } })
                    {
                        auto* value = findValue (valueX, y, scale);
                        ASSERT_NE (value, nullptr) << row;
                        check (*value, row,
                               juce::String (row) + " " + value->getText() + " at " + juce::String (scale));
                    }
                }
            }
        }
    }

    ResponseCatalogue makeCatalogue (const juce::StringArray& entries, ResponseCatalogue::Layout layout)
    {
        // The name comes from the number of entries, so four entries give "pack4". Two catalogues
        // with equally many entries share a file, which matters if their contents differ.
        const juce::File file ((home / ("pack" + std::to_string (entries.size()))).string());
        juce::ZipFile::Builder zip;

        for (const auto& entry : entries)
            zip.addEntry (new juce::MemoryInputStream ("x", 1, false), 0, entry, {});

        // The temporary output stream is destroyed at the end of this statement. That flushes and
        // closes the file before the descriptor opens it.
        zip.writeToStream (*file.createOutputStream(), nullptr);
        return { std::make_shared<IRDescriptor> (file), layout };
    }
};
} // namespace

TEST_F (ModelChoice, TheHolderNamesTheModelAndMarksOneThatIsMissing)
{
    struct Case
    {
        const char *model, *text;
        bool isRed;
        size_t numKnobs;
    };

    // Gives "Ref|Bass|Punch" something to refer to; the other references below find no match.
    storeCompressorTrace ("Bass", "Punch");
    open (ModuleId::compressor);
    auto& button = support::findByText<ModuleTextButton> (*panel, compressorModel)->getButton();

    // Red marks a model that is named but cannot be found, such as a reference without its bank or
    // with one part too many. An empty entry names no model, so it is not red and shows no knobs.
    for (const auto& [model, text, isRed, numKnobs] : { Case { "1176", "FET", false, 8 },
                                                        { "SSL", "VCA", false, 9 },
                                                        { "Tracer", "Tracer", true, 9 },
                                                        { "Ref|Bass|Punch", "Punch", false, 9 },
                                                        { "Ref||Punch", "Punch", true, 9 },
                                                        { "Ref|Bass|Punch|x", "", true, 9 },
                                                        { "", "", false, 0 } })
    {
        SCOPED_TRACE (model);
        // An empty description means that no fitted model is present, which is why "Tracer" is
        // expected in red.
        processor.currentProgram.setMetadataValue (tracerCompressorDescription, "");
        processor.currentProgram.setMetadataValue (compressorModel, model);
        settle();
        EXPECT_EQ (button.getButtonText(), text);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId) == PanelColours::missingModel, isRed);
        EXPECT_EQ (support::findChildren<FilmStripKnob> (*panel).size(), numKnobs);
    }
}

TEST_F (ModelChoice, TheMenuOffersWhatCanBePlayedAndEachChangeIsOneUndoStep)
{
    constexpr auto browserItem = "Open Tracer Compressors Browser";
    // Without a description there is no fitted model to offer, so the menu is limited to the two
    // built-in ones.
    processor.setProgramMetadata (tracerCompressor2Description, "");
    open (ModuleId::compressor2);
    EXPECT_EQ (getMenuAt (115, 85), juce::StringArray ("FET", "VCA"));

    // This model is already in use, so choosing it again must not leave an undo step.
    choose (115, 85, "FET");
    EXPECT_FALSE (processor.undoRedoHandler.canUndo());

    storeCompressorTrace ("Bass", "Punch");
    // Now that a description and a stored trace exist, the menu gains the fitted model and the
    // entry for the browser.
    processor.setProgramMetadata (tracerCompressor2Description, encodeCompressorTrace ({}));
    EXPECT_EQ (getMenuAt (115, 85), juce::StringArray ("FET", "VCA", "Tracer", browserItem));

    choose (115, 85, "Tracer");
    EXPECT_EQ (getEntry (compressor2Model), "Tracer");
    processor.undoRedoHandler.undo();
    EXPECT_EQ (getEntry (compressor2Model), "1176");

    // The browser should open at the trace in use, so the bank and name in the request must come
    // from this reference.
    processor.setProgramMetadata (compressor2Model, "Ref|Bass|Punch");
    choose (115, 85, browserItem);
    ASSERT_EQ (window.requests.size(), 1u);
    EXPECT_EQ (window.requests[0].type, ProgramType::compressorTrace);
    EXPECT_TRUE (window.requests[0].forSecondCompressor);
    EXPECT_EQ (window.requests[0].bank + "/" + window.requests[0].name, "Bass/Punch");

    // A program that is itself a compressor preset may use nothing but its own fitted model.
    processor.setProgramMetadata (tracerPresetType, ProgramValues::compressorPreset);
    EXPECT_EQ (getMenuAt (115, 85), juce::StringArray ("Tracer"));

    open (ModuleId::color);
    EXPECT_TRUE (getMenuAt (115, 369).contains ("Default"));
}

TEST_F (ModelChoice, TheScreensArrowsAndMenuChangeTheResponse)
{
    open (ModuleId::reverb);

    // The steps build on one another. "TYPE <" starts at the long chamber that "TIME >" has
    // reached, and both later steps keep the length "Long".
    for (const auto& [arrow, model] : { std::pair ("TIME >", "Heaven/Chamber 1/Long.wav"),
                                        { "TYPE <", "Heaven/Hall/Long.wav" },
                                        { "UNIT <", "Studio/Plate/Long.wav" } })
    {
        clickArrow (arrow);
        EXPECT_EQ (getEntry (reverbModel), model);
    }

    // Takes back the last of the three steps alone, so the screen returns to the hall.
    processor.undoRedoHandler.undo();
    settle();
    EXPECT_TRUE (shows ("Heaven") && shows ("Hall") && shows ("Long"));

    open (ModuleId::delay);
    EXPECT_EQ (getMenuAt (135, 82), juce::StringArray ("Circuit", "Reflection", "Speaker"));

    auto& menu = *support::findChild<juce::ComboBox> (*panel, support::Search::includeHidden);
    EXPECT_EQ (menu.getText(), "Studio Tape");
    // Index 0 is the first response of the first category, counted across the submenus.
    menu.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (getEntry (delayModel), "Default/Circuit/Bucket Brigade.wav");
    support::renderToPng (*panel, "panel-delay-longest-name", 2.0f);
}

TEST_F (ModelChoice, StepsKeepTheLengthWhereTheyCanAndFindTheirWayBackIntoThePack)
{
    // Type "Two" lacks the long version and unit "B" has neither length of "A", so the steps below
    // must sometimes give up the length.
    const auto reverbs = makeCatalogue ({ "A/One/Long.wav", "A/One/Short.wav", "A/Two/Short.wav", "B/Only/Huge.wav" },
                                        ResponseCatalogue::Layout::reverb);

    // Stepping on from the last type wraps round to the first. "Short" is kept there, although
    // "Long" comes first in the list.
    EXPECT_EQ (reverbs.stepType ("A/Two/Short.wav", 1), "A/One/Short.wav");
    EXPECT_EQ (reverbs.stepType ("A/One/Long.wav", 1), "A/Two/Short.wav");
    EXPECT_EQ (reverbs.stepUnit ("A/Two/Short.wav", 1), "B/Only/Huge.wav");
    EXPECT_EQ (reverbs.stepLength ("A/One/Long.wav", -1), "A/One/Short.wav");
    // An unknown name has no position, so a step back lands on the last unit and, below, a step
    // forward on the first response. A length cannot be stepped without a known type, hence the
    // empty result.
    EXPECT_EQ (reverbs.stepUnit ("unknown", -1), "B/Only/Huge.wav");
    EXPECT_EQ (reverbs.stepType ("", 1), "A/One/Long.wav");
    EXPECT_EQ (reverbs.stepLength ("unknown", 1), std::nullopt);

    // This type has a single length, so there is nothing for the arrow to step to and it must be
    // disabled.
    processor.currentProgram.setMetadataValue (reverbModel, "B/Only/Huge.wav");
    ResponseSelector selector (processor, PanelForm::live, reverbModel, reverbs);
    EXPECT_FALSE (support::findByText (selector, "TIME >")->isEnabled());

    for (const auto layout : { ResponseCatalogue::Layout::reverb, ResponseCatalogue::Layout::delay })
    {
        const auto empty = makeCatalogue ({}, layout);
        // The results are optionals. Joined by ||, they are false together only if none of the
        // three steps found a response.
        EXPECT_FALSE (empty.stepUnit ("A/B/C.wav", -1) || empty.stepType ("A/B/C.wav", 1)
                      || empty.stepLength ("A/B/C.wav", 1));
    }
}

TEST_F (ModelChoice, TheScreenSitsOnItsRowsAndNumbersItsMenuByCategory)
{
    // Turns a centre into bounds with whole numbers: 70 by 24 about (51, 76) starts at (16, 64).
    const auto centred = [] (int x, int y, int width, int height)
    { return juce::Rectangle (x - width / 2, y - height / 2, width, height); };

    for (const auto& [module, valueX, valueWidth] :
         { std::tuple (ModuleId::reverb, 140, 110), std::tuple (ModuleId::delay, 150, 130) })
    {
        open (module);
        // At this size one unit is one pixel, so the bounds can be compared exactly.
        panel->setSize (229, 415);

        for (const auto& [row, y] : { std::pair ("UNIT", 76), { "TYPE", 97 } })
        {
            SCOPED_TRACE (row);
            const juce::String name (row);
            EXPECT_EQ (support::findByText (*panel, name + ":  ")->getBounds(), centred (51, y, 70, 24));
            EXPECT_EQ (support::findByText<TransparentButton> (*panel, name)->getBounds(),
                       centred (135, y, valueWidth, 24));
            EXPECT_EQ (support::findByText (*panel, name + " <")->getBounds(), centred (86, y, 28, 16));
            EXPECT_EQ (support::findByText (*panel, name + " >")->getBounds(), centred (206, y, 28, 16));

            // The value's text depends on the chosen response, so the label is recognised by its
            // bounds.
            const auto labels = support::findChildren<juce::Label> (*panel);
            EXPECT_TRUE (std::ranges::any_of (labels, [&] (auto* label)
                                              { return label->getBounds() == centred (valueX, y, valueWidth, 24); }));
        }

        EXPECT_EQ (support::findByText (*panel, "TIME:  ")->getBounds(), centred (51, 119, 70, 24));
    }

    const auto reverbs =
        makeCatalogue ({ "A/One/Long.wav", "A/Two/Short.wav", "B/Only/Huge.wav" }, ResponseCatalogue::Layout::reverb);
    processor.currentProgram.setMetadataValue (reverbModel, "B/Only/Huge.wav");
    ResponseSelector selector (processor, PanelForm::live, reverbModel, reverbs);
    // The selector is shown in the window because the click below has to open its menu.
    window.show (selector);

    auto& menu = *support::findChild<juce::ComboBox> (selector, support::Search::includeHidden);
    support::click (*support::findByText<TransparentButton> (selector, "TYPE"));
    std::vector<int> ids;

    for (juce::PopupMenu::MenuItemIterator item (*menu.getRootMenu(), true); item.next();)
        if (item.getItem().subMenu == nullptr)
            ids.push_back (item.getItem().itemID);

    juce::PopupMenu::dismissAllActiveMenus();
    support::pumpPendingMessages();
    // An id is the category's number times 1000 plus the item's place in it, both counted from 1.
    // The only response of "B" is therefore 2001.
    EXPECT_EQ (ids, (std::vector { 1001, 1002, 2001 }));
    EXPECT_EQ (menu.getSelectedId(), 2001);

    // The pack of the product: the first item of the second category.
    open (ModuleId::reverb);
    auto& reverbMenu = *support::findChild<juce::ComboBox> (*panel, support::Search::includeHidden);
    clickAt (135, 97);
    juce::PopupMenu::dismissAllActiveMenus();
    support::pumpPendingMessages();
    reverbMenu.setSelectedId (2001, juce::sendNotificationSync);
    juce::StringArray categories;

    // Without the second argument the iterator stays on the top level, which consists of the
    // categories.
    for (juce::PopupMenu::MenuItemIterator item (*reverbMenu.getRootMenu()); item.next();)
        categories.add (item.getItem().text);

    ASSERT_GE (categories.size(), 2);
    EXPECT_EQ (splitModelName (getEntry (reverbModel))[0], categories[1]);
}

TEST_F (ModelChoice, TheScreenWritesItsRowsFromTheTopLeftClearOfTheArrows)
{
    processor.currentProgram.setMetadataValue (delayModel, "Default/Reflection/Studio Tape.wav");

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        for (const auto& [module, valueX] : { std::pair (ModuleId::reverb, 140), { ModuleId::delay, 150 } })
        {
            open (module);
            panel->setSize ((int) (229 * scale), (int) (415 * scale));

            for (const auto& [row, y] : { std::pair ("UNIT", 76), { "TYPE", 97 } })
            {
                const auto trace = juce::String (row) + " at " + juce::String (scale);
                auto* value = findValue (valueX, y, scale);
                ASSERT_NE (value, nullptr) << trace;
                const auto valueInk = findInk (*value);
                const auto arrowInk = findInk (*support::findByText (*panel, juce::String (row) + " <"));

                // Written from the row's top left, clear of the arrow.
                EXPECT_EQ (value->getJustificationType().getFlags(), juce::Justification::left) << trace;
                EXPECT_EQ (support::findByText<juce::Label> (*panel, juce::String (row) + ":  ")
                               ->getJustificationType()
                               .getFlags(),
                           juce::Justification::left)
                    << trace;
                // Two clear pixels are demanded even at half size, where a unit is just half a
                // pixel.
                EXPECT_GE (valueInk.getX() - arrowInk.getRight(), 2) << trace;

                // One blank is one character of the face, which is as wide as any other, and nothing wider.
                const auto cell = getTextWidth (value->getFont(), "0000000000") / 10.0f;
                EXPECT_LE (valueInk.getWidth(), (float) value->getText().length() * cell + 1.0f)
                    << trace << " " << value->getText();
            }
        }
    }
}

TEST_F (ModelChoice, EveryShippedNameStopsBeforeTheNextArrowWithItsWordsApart)
{
    forEachShippedName (
        [&] (juce::Label& value, const juce::String& row, const juce::String& trace)
        {
            const auto valueInk = findInk (value);

            // A long name would run under the arrow, which is drawn above it.
            const auto arrowInk = findInk (*support::findByText (*panel, row + " >"));
            EXPECT_GE (arrowInk.getX() - valueInk.getRight(), 2) << trace;

            // Words stand a letter apart: the face's own blank is as narrow as its dot ("STUDIOTAPE").
            if (! value.getText().containsChar (' '))
                return;

            // This image starts at the label's own corner, while valueInk is in the panel's
            // coordinates. The loop below subtracts the label's position for that reason.
            const auto image = support::render (value);
            int widestGap = 0, gap = 0;

            for (int x = valueInk.getX() - value.getX(); x < valueInk.getRight() - value.getX(); ++x)
            {
                bool inked = false;

                for (int line = 0; line < image.getHeight() && ! inked; ++line)
                    inked = image.getPixelAt (x, line).getAlpha() > 96;

                // Counts neighbouring columns without ink and starts again at an inked one. The
                // loop runs from the first to the last inked column, so the margins do not count
                // as gaps.
                gap = inked ? 0 : gap + 1;
                widestGap = std::max (widestGap, gap);
            }

            const auto letter = getTextWidth (value.getFont(), "0000000000") / 10.0f;
            // A fifth of a letter is allowed to be missing, because letters reach into their cells
            // differently. With cells of 10 pixels the widest gap must be 8 or more.
            EXPECT_GE ((float) widestGap, 0.8f * letter) << trace;
        });
}

TEST_F (ModelChoice, EveryShippedNameIsDrawnWholeBetweenItsArrows)
{
    std::map<int, std::vector<juce::Image>> screens; // by the panel's width

    forEachShippedName (
        [&] (juce::Label& value, const juce::String& row, const juce::String& trace)
        {
            // The check runs for both rows of an item, so the picture is taken on one of them to
            // get a single one per item.
            if (row == "TYPE")
            {
                const double scale = panel->getWidth() / 229.0;
                // The strip from 60 to 130 units covers the rows at 76, 97 and 119.
                screens[panel->getWidth()].push_back (
                    support::render (*panel).getClippedImage (juce::Rectangle (0.0, 60.0, 229.0, 70.0)
                                                                  .transformedBy (juce::AffineTransform::scale (scale))
                                                                  .toNearestInt()));
            }

            const auto valueInk = findInk (value);
            EXPECT_GE (valueInk.getX() - findInk (*support::findByText (*panel, row + " <")).getRight(), 2) << trace;
            EXPECT_GE (findInk (*support::findByText (*panel, row + " >")).getX() - valueInk.getRight(), 2) << trace;

            // A cut name ends in an ellipsis, which the face does not draw: every letter must change the picture.
            const auto name = value.getText();
            const auto picture = support::render (value);

            for (int index = 0; index < name.length(); ++index)
            {
                // Swaps one letter for a dash, or a dash for an 8, since the replacement must
                // differ from the letter. If the letter had been cut off, the picture would stay
                // the same.
                value.setText (name.replaceSection (index, 1, name[index] == '-' ? "8" : "-"),
                               juce::dontSendNotification);
                EXPECT_FALSE (support::areIdentical (support::render (value), picture)) << trace << " letter " << index;
            }

            // Restores the name for the checks and pictures that follow.
            value.setText (name, juce::dontSendNotification);
        });

    for (const auto& [width, pictures] : screens)
    {
        juce::Component sheet;
        // The vector owns the picture components, as adding them by reference does not hand them
        // over. Being declared after the sheet, they are destroyed first and detach themselves
        // from it.
        std::vector<std::unique_ptr<juce::ImageComponent>> photos;
        sheet.setSize (width, (int) pictures.size() * pictures[0].getHeight());

        for (const auto& picture : pictures)
        {
            auto& photo = *photos.emplace_back (std::make_unique<juce::ImageComponent>());
            photo.setImage (picture);
            photo.setBounds (picture.getBounds().withY ((int) (photos.size() - 1) * picture.getHeight()));
            sheet.addAndMakeVisible (photo);
        }

        // Rounding recovers the percentage from the shortened width: 171 * 100 / 229 is 74.7 and
        // becomes 75.
        support::renderToPng (sheet, "screens-every-name-" + juce::String (juce::roundToInt (width * 100 / 229.0)));
    }
}

TEST_F (ModelChoice, TheScreensDiagonalSegmentsShowAtEverySize)
{
    // "R" is "P" with a diagonal leg, which is thinner than a pixel below full size unless it is drawn bolder: the
    // leg must show at nearly the strength of the letter's other segments.
    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        std::array<juce::Image, 2> pictures;

        for (size_t index = 0; index < pictures.size(); ++index)
        {
            // The two names differ in nothing but the leg, so whatever differs between the
            // pictures comes from it.
            processor.currentProgram.setMetadataValue (delayModel, index == 0 ? "Default/R/x.wav" : "Default/P/x.wav");
            open (ModuleId::delay);
            panel->setSize ((int) (229 * scale), (int) (415 * scale));
            settle();
            auto* value = findValue (150, 76, scale);
            ASSERT_NE (value, nullptr) << scale;
            pictures[index] = support::render (*value);
        }

        int difference = 0;

        // Keeps the largest difference of a single pixel. The leg must reach 160 of 255 somewhere;
        // a sum would also be satisfied by many faint pixels.
        for (int y = 0; y < pictures[0].getHeight(); ++y)
            for (int x = 0; x < pictures[0].getWidth(); ++x)
                difference = std::max (difference, std::abs (pictures[0].getPixelAt (x, y).getAlpha()
                                                             - pictures[1].getPixelAt (x, y).getAlpha()));

        EXPECT_GE (difference, 160) << scale;
    }
}

TEST_F (ModelChoice, TheScreensArrowsPointTheirWayAsBoldAsItsLetters)
{
    open (ModuleId::reverb);

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        panel->setSize ((int) (229 * scale), (int) (415 * scale));
        settle();
        const auto valueInk = findInk (*findValue (140, 76, scale));

        for (const auto* name : { "UNIT <", "UNIT >", "TIME <", "TIME >" })
        {
            auto& arrow = *support::findByText (*panel, name);
            const auto trace = juce::String (name) + " at " + juce::String (scale);
            const auto picture = support::render (arrow);
            // Goes back from the panel's coordinates to those of the arrow's own image, which the
            // loops below read.
            const auto ink = findInk (arrow) - arrow.getPosition();
            ASSERT_FALSE (ink.isEmpty()) << trace;

            // The tip is the middle of the column nearest the way it points; the far column is inked at both ends.
            const bool pointsLeft = juce::String (name).endsWith ("<");
            // The right edge of a rectangle lies just outside it, so the last inked column is one
            // to the left.
            const int tipX = pointsLeft ? ink.getX() : ink.getRight() - 1,
                      endsX = pointsLeft ? ink.getRight() - 1 : ink.getX();
            // Returns the span from the first to the last strongly inked row of a column. Gaps in
            // between are included, which is what the open end of an arrow needs.
            const auto inkedRows = [&] (int x)
            {
                juce::Range<int> rows;

                for (int y = ink.getY(); y < ink.getBottom(); ++y)
                    if (picture.getPixelAt (x, y).getAlpha() > 96)
                        rows = rows.isEmpty() ? juce::Range (y, y + 1) : rows.getUnionWith (y);

                return rows;
            };
            const auto tip = inkedRows (tipX), ends = inkedRows (endsX);
            // The limits grow with the arrow. At a height of 12 the tip's middle may be 2 pixels
            // off and the tip 6 high, while the open end must start within the top 3 and reach
            // down to 9.
            EXPECT_NEAR (tip.getStart() + tip.getLength() / 2.0, ink.getCentreY(), ink.getHeight() / 6.0) << trace;
            EXPECT_LE (tip.getLength(), ink.getHeight() / 2) << trace;
            EXPECT_LE (ends.getStart() - ink.getY(), ink.getHeight() / 4) << trace;
            EXPECT_GE (ends.getEnd() - ink.getY(), ink.getHeight() * 3 / 4) << trace;

            // As tall and as strong as the letters beside it.
            EXPECT_GE (ink.getHeight(), valueInk.getHeight() * 3 / 4) << trace;
            // Looks for the most opaque pixel of the arrow. Thin strokes that are merely smoothed
            // would remain below 240 at the small sizes.
            int strongest = 0;

            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    strongest = std::max (strongest, (int) picture.getPixelAt (x, y).getAlpha());

            EXPECT_GE (strongest, 240) << trace;
        }
    }
}

TEST_F (ModelChoice, EveryModelHasAPictureAtThreeSizes)
{
    struct Face
    {
        ModuleId module;
        const char* key;
        const char* model;
        const char* shownText;
        int menuY;
    };

    constexpr Face faces[] { { ModuleId::compressor, compressorModel, "SSL", "VCA", 85 },
                             { ModuleId::compressor, compressorModel, "Tracer", "Tracer", 85 },
                             { ModuleId::compressor2, compressor2Model, "Ref|Bass|Punch", "Punch", 85 },
                             { ModuleId::color, saturationModel, "Tracer", "Tracer", 369 },
                             { ModuleId::color, saturationModel, "Ref|Amps|Missing", "Missing", 369 } };

    // Makes "Punch" a trace that exists, whereas "Missing" is not stored and shows how an absent
    // one looks.
    storeCompressorTrace ("Bass", "Punch");
    processor.currentProgram.setMetadataValue (tracerCompressorDescription, "Raw|");

    for (const auto scale : { 0.5, 0.75, 1.0 })
    {
        const juce::Rectangle tile ((int) (229 * scale), (int) (415 * scale));
        juce::Component sheet;
        std::vector<std::unique_ptr<juce::ImageComponent>> photos;
        // The sheet places the models side by side, one tile each, for a single picture per size.
        sheet.setSize ((int) std::size (faces) * tile.getWidth(), tile.getHeight());

        for (const auto& face : faces)
        {
            processor.currentProgram.setMetadataValue (face.key, face.model);
            open (face.module);
            // The size is set after opening, because it applies to the panel that has just been
            // opened.
            panel->setSize (tile.getWidth(), tile.getHeight());
            settle();
            SCOPED_TRACE (juce::String (face.model) + " at " + juce::String (scale));

            // The menu is 52 by 24 units about its centre, and names the model.
            auto& menu = *support::findByText<ModuleTextButton> (*panel, face.key);
            EXPECT_EQ (menu.getButton().getButtonText(), face.shownText);
            EXPECT_NEAR (menu.getBounds().toDouble().getCentreX(), 115 * scale, 1.0);
            EXPECT_NEAR (menu.getBounds().toDouble().getCentreY(), face.menuY * scale, 1.0);
            EXPECT_NEAR (menu.getWidth(), 52 * scale, 1.0);
            EXPECT_NEAR (menu.getHeight(), 24 * scale, 1.0);

            // The panel covers its whole tile.
            const auto picture = support::render (*panel);
            // One fully transparent pixel is enough to fail, as it would let the background show
            // through the panel.
            EXPECT_EQ (support::countPixels (picture, juce::Colours::transparentBlack), 0);

            auto& photo = *photos.emplace_back (std::make_unique<juce::ImageComponent>());
            photo.setImage (picture);
            // The new component is already in the vector, so its index is the size less one: the
            // third picture starts at two tile widths.
            photo.setBounds (tile.withX ((int) (photos.size() - 1) * tile.getWidth()));
            sheet.addAndMakeVisible (photo);
        }

        support::renderToPng (sheet, "panels-models-" + juce::String (juce::roundToInt (scale * 100)));
    }
}
