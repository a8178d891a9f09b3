/*
 * Draws a gallery of widgets in one editor at three sizes and checks that each leaves some pixels
 * and stays inside the editor. Construction creates the widgets row by row and stores their design
 * positions; the layout then scales those positions, along with the entry heights and column
 * widths that the stack and the table header keep for themselves. The test resizes the editor,
 * writes a picture for each size and compares the entries and columns with the same arithmetic.
 */
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/PopupAlertsLookAndFeel.h"
#include "ui/widgets/buttons/CloseButtonX.h"
#include "ui/widgets/buttons/ExchangeWidget.h"
#include "ui/widgets/buttons/FilmStripIconButton.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/buttons/OutlinedButtons.h"
#include "ui/widgets/concertina/CustomConcertinaPanel.h"
#include "ui/widgets/dialogs/MyPopUpComponent.h"
#include "ui/widgets/dialogs/PopupMixins.h"
#include "ui/widgets/fields/ComboBoxWithButton.h"
#include "ui/widgets/fields/IconTextEditor.h"
#include "ui/widgets/fields/SearchBars.h"
#include "ui/widgets/knobs/FilmStripKnob.h"
#include "ui/widgets/meters/ImageClippingIndicator.h"
#include "ui/widgets/meters/LoadingAnimation.h"
#include "ui/widgets/meters/VectorVerticalMeter.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

#include "ui/widgets/Fixtures.h"

namespace
{
constexpr auto getImage = CustomImageCache::getImage;

/** One of each widget, flowing from left to right. */
class Gallery : public Halden::juce_ext::AudioApplicationEditor
{
public:
    // The design height is known only after the last widget is placed: it is the top of the last
    // row, plus that row's height and a gap. The panels must also exist before any layout, since
    // layoutComponents dereferences stack and tableHeader.
    explicit Gallery (juce::AudioProcessor& owner) : AudioApplicationEditor (owner, "Gallery")
    {
        addKnobsAndMeters();
        addButtons();
        addFields();
        addPanels();
        setDesignSize (galleryWidth, nextPosition.y + rowHeight + gap);
    }

    // Positions are scaled from the stored design values and not from the current bounds, so
    // repeated resizing does not pile up rounding errors.
    void layoutComponents() override
    {
        for (const auto& [widget, position] : exhibits)
            getResizeHelper().setScaledBoundsXY (*widget, position.x, position.y);

        // As the sidebar and the browsers do with theirs.
        const double scale = getScale();

        // The cast rounds down: 35 becomes 26 at three quarters and 17 at half size. The test uses
        // the same cast for its expected heights.
        for (int index = 0; index < stack->getNumPanels(); ++index)
            stack->setPanelHeaderSize (*stack->getPanelComponent (index), (int) (entryHeight * scale));

        // Column ids start at 1, as 0 is not a valid id in a JUCE table header.
        for (const int column : { 1, 2 })
            tableHeader->setColumnWidth (column, (int) (columnWidth * scale));
    }

    static constexpr int galleryWidth = 1000, entryHeight = 35, columnWidth = 120;

    // Both pointers only observe; the widgets belong to exhibits.
    CustomConcertinaPanel* stack = nullptr;
    juce::TableHeaderComponent* tableHeader = nullptr;

private:
    static constexpr int gap = 16;

    // Creates a widget at the next free place, makes it a visible child and returns a reference
    // that stays valid as long as the gallery. The arguments are taken by value and passed on as
    // copies, so a move-only argument would not compile, and one that the widget must keep by
    // reference needs std::ref.
    template <typename Widget, typename... Arguments>
    Widget& add (int width, int height, Arguments... arguments)
    {
        // Starts a new row when the widget would pass the right edge. The 150 wide label in
        // addKnobsAndMeters comes up at x = 878, and 1028 is more than 1000, so it moves to y = 16
        // + 160 + 16 = 192. The exchange reads the height of the finished row and resets it, so
        // that a tall widget does not stretch the rows below.
        if (nextPosition.x + width > galleryWidth)
            nextPosition = { gap, nextPosition.y + std::exchange (rowHeight, 0) + gap };

        auto widget = std::make_unique<Widget> (arguments...);
        auto& added = *widget;
        added.setSize (width, height);
        addAndMakeVisible (added);
        // Only the ownership moves; the widget itself stays where it is, so the child pointer and
        // the returned reference remain good even when the vector grows.
        exhibits.emplace_back (std::move (widget), nextPosition);

        nextPosition.x += width + gap;
        // The tallest widget sets the distance to the next row.
        rowHeight = std::max (rowHeight, height);
        return added;
    }

    void addKnobsAndMeters()
    {
        auto& knob = add<FilmStripKnob> (90, 90, getImage ("KnobModuleRow1.png"));
        knob.setValue (0.7);
        // The label is created while the arguments are evaluated, so it takes the place directly
        // to the right of the knob.
        knob.attachValueLabelWithMapper (&add<KnobListeningValueLabel> (60, 24), {});
        add<FilmStripDetentKnob> (60, 60, getImage ("KnobModuleRow3.png"));
        add<FilmStripAnimation> (60, 60, 2000.0f, getImage ("AnimationLoading.png"));
        add<LoadingAnimation> (60, 24, getImage ("Assistant_Responding_Filmstrip.png"), 3, 250);
        // A JUCE slider runs from 0 to 10 unless told otherwise, so 6 is a little above the
        // middle.
        add<juce::Slider> (40, 160, juce::Slider::LinearVertical, juce::Slider::NoTextBox).setValue (6.0);
        add<juce::Slider> (160, 40, juce::Slider::LinearHorizontal, juce::Slider::NoTextBox).setValue (3.0);

        auto& track = add<juce::Slider> (140, 30, juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        // The style travels in the component's properties, so this remains an ordinary
        // juce::Slider.
        track.getProperties().set (DrawingProperty::drawStyle, DrawingProperty::trackDrawStyle);
        track.setValue (7.0);

        auto& meter = add<VectorVerticalMeter> (12, 160, KorvexLookAndFeel::getMeterRed(),
                                                KorvexLookAndFeel::getMeterOrange(), juce::Colours::black, 72);
        meter.setShowPeakBand (true);
        meter.setShowPeakHoldMarker (true);
        meter.setLevels (0.7f, 0.85f, 0.5f);
        add<ImageClippingIndicator> (20, 20, getImage ("IndicatorClipping.png")->getImage()).setLevel (2.0f);

        auto& screen = add<juce::Label> (150, 24, "", "PLATE 2.5 1/8");
        screen.setFont (makeSegmentFont (18.0f));
        screen.setColour (juce::Label::textColourId, KorvexLookAndFeel::getLabelBronze());
    }

    void addButtons()
    {
        // Both states appear side by side, which puts both frames of each strip into the pictures.
        for (const bool isOn : { false, true })
        {
            add<FilmStripToggleButton> (40, 40, getImage ("ButtonOnOff.png"))
                .setToggleState (isOn, juce::dontSendNotification);
            add<ExchangeWidget> (32, 32, getImage ("LM_Download_Icon_Filmstrip.png"), true)
                .setToggleState (isOn, juce::dontSendNotification);
        }

        add<FilmStripIconButton> (40, 40, getImage ("ButtonPhaseInvert.png")->getImage(), 0.7f);
        add<CloseButtonX> (23, 23);
        add<juce::TextButton> (110, 30, "Main button");
        add<juce::TextButton> (110, 34, "Dialog").setLookAndFeel (PopupAlertsLookAndFeel::getInstance());
        add<FancyTextButton> (140, 40, "Start tracing");
        add<FancyTextButton> (120, 40, "Disabled").setEnabled (false);

        auto& choice = add<TextAndImageButton> (90, 90, getImage ("IconSidebarTracerOn.png"), "");
        choice.getProperties().set (DrawingProperty::textButtonBorderRadiusHeightProportion, 0.11);
        choice.getProperties().set (DrawingProperty::textButtonBorderThicknessHeightProportion, 0.0187);
    }

    void addFields()
    {
        const auto* clearIcon = CustomImageCache::getDrawable ("IconReset.svg");

        // The empty text brings out the placeholder, the other one the clear button.
        for (const auto* text : { "", "vocal" })
        {
            auto& field = add<IconTextEditor> (200, 30);
            field.setIcon (CustomImageCache::getDrawable ("IconSearch.svg"), juce::Colours::black);
            field.setClearButton (clearIcon, juce::Colours::black);
            field.setColour (IconTextEditor::iconColourId, juce::Colours::white);
            field.setColour (IconTextEditor::clearButtonColourId, juce::Colours::white);
            field.setPlaceholderText ("Search");
            field.setText (text);

            auto& bar = add<DiscoverSearchBar> (240, 32, clearIcon);
            bar.setLookAndFeel (searchLook);
            bar.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
            bar.setTextToShowWhenEmpty ("Search the exchange", {});
            bar.setText (text);
        }

        add<juce::TextEditor> (160, 28).setText ("Text editor");
        add<ComboBoxWithButton> (160, 28).setButtonText ("Covered box");

        // The property's name selects the kind of arrows, so each box gets just one of the two.
        for (const auto* arrows : { DrawingProperty::drawChoiceArrows, DrawingProperty::drawSortArrows })
        {
            auto& box = add<juce::ComboBox> (140, 36);
            box.setLookAndFeel (sortLook);
            box.getProperties().set (arrows, "true");
            // No item has this text; a combo box shows it all the same.
            box.setText ("Newest");
        }

        // The bar keeps a reference to the number and reads it again later. Without std::ref it
        // would refer to add's own parameter, which is gone when add returns.
        add<juce::ProgressBar> (200, 22, std::ref (progress));
    }

    void addPanels()
    {
        // The gaps between entries keep their 10 pixels at every size.
        stack = &add<CustomConcertinaPanel> (196, 110);

        for (const auto* title : { "Presets", "Discover" })
        {
            // Gives names such as IconSidebarPresetsOff.png for the two states of an entry.
            const auto icon = std::string ("IconSidebar") + title;
            auto& content = stack->addPanel ({}, {});
            stack->setCustomPanelHeader (content, std::make_unique<CustomConcertinaPanel::PanelHeader> (
                                                      getImage (icon + "Off.png"), getImage (icon + "On.png"), title));
            stack->setPanelHeaderSize (content, entryHeight);
        }

        // Set by hand, so that the pictures show a selected and a hovered entry without any mouse
        // event.
        stack->getPanelHeader (0)->setSelected (true);
        stack->getPanelHeader (1)->setHovered (true);

        // The header is exactly as wide as its two columns, so a column rounded up at a smaller
        // size would stick out.
        tableHeader = &add<juce::TableHeaderComponent> (2 * columnWidth, 22);
        tableHeader->addColumn ("Name", 1, columnWidth);
        tableHeader->addColumn ("Author", 2, columnWidth);
        tableHeader->setSortColumnId (1, true);

        add<AdvancedPopupMixin<juce::Component>> (160, 100);
        add<MyPopUpComponent> (160, 100, KorvexLookAndFeel::getPanelDarkGrey(), 10.0f);
    }

    juce::SharedResourcePointer<TraceLumenTextEditorLookAndFeel> searchLook;
    juce::SharedResourcePointer<TraceLumenSortLookAndFeel> sortLook;
    double progress = 0.6;
    juce::Point<int> nextPosition { gap, gap };
    int rowHeight = 0;
    // Declared last and so destroyed first: the widgets go while the shared looks and the progress
    // value they use are still alive.
    std::vector<std::pair<std::unique_ptr<juce::Component>, juce::Point<int>>> exhibits;
};

using WidgetGallery = support::ViewTest;
} // namespace

TEST_F (WidgetGallery, EveryWidgetDrawsAtEachSizeOfTheEditor)
{
    support::SilentProcessor processor;
    Gallery gallery (processor);
    // Lets work that the widgets posted during construction finish before anything is measured or
    // drawn.
    support::pumpPendingMessages();
    // Taken once, at full size, so that each smaller size comes from the original and not from the
    // size before it.
    const auto designSize = gallery.getBounds();

    for (const auto& [name, scale] :
         { std::pair { "widgets-full", 1.0 }, { "widgets-three-quarters", 0.75 }, { "widgets-half", 0.5 } })
    {
        SCOPED_TRACE (name);
        gallery.setSize ((int) (designSize.getWidth() * scale), (int) (designSize.getHeight() * scale));
        support::renderToPng (gallery, name);

        for (auto* widget : gallery.getChildren())
        {
            // A widget passes with a single pixel that is not fully transparent. One without any
            // area has nothing to draw and is let through, as otherwise 0 < 0 would fail.
            const int area = widget->getWidth() * widget->getHeight();
            const int blankPixels = support::countPixels (support::render (*widget), juce::Colours::transparentBlack);
            // The loop sees plain components, so the run-time type is what identifies the widget
            // in a failure message.
            EXPECT_TRUE (area == 0 || blankPixels < area) << typeid (*widget).name();
            EXPECT_TRUE (gallery.getLocalBounds().contains (widget->getBounds())) << typeid (*widget).name();
        }

        // Each entry is a header of 35 units, 10 pixels below the one before, and all of it inside the stack.
        auto& stack = *gallery.stack;
        const int entryHeight = (int) (Gallery::entryHeight * scale);

        for (int index = 0; index < stack.getNumPanels(); ++index)
        {
            auto& header = *stack.getPanelHeader (index);
            // Converts the header's own rectangle to the stack's coordinates, whatever lies
            // between the two.
            const auto bounds = stack.getLocalArea (&header, header.getLocalBounds());
            // At half size the entries are 17 high and start at 10 and 37, so the second ends at
            // 54. That just fits into half of the stack's 110.
            EXPECT_EQ (bounds, juce::Rectangle (0, 10 + index * (entryHeight + 10), stack.getWidth(), entryHeight));
            EXPECT_TRUE (stack.getLocalBounds().contains (bounds)) << index;
        }

        // Every column is inside the header.
        auto& header = *gallery.tableHeader;

        // Counts visible columns only, which matches the index that getColumnPosition expects. At
        // three quarters the second column ends at 90 + 90 = 180, level with the scaled width of
        // 240.
        for (int index = 0; index < header.getNumColumns (true); ++index)
            EXPECT_LE (header.getColumnPosition (index).getRight(), header.getWidth()) << index;
    }
}
