/*
 * Builds the assistant's panel, where the state decides what shows: the conversation and message
 * controls when ready, a progress indicator while loading, or an error label. The constructor sets
 * up the children and asks the login context for a check, and updateVisibleControls applies the
 * state to them. resized mixes proportions of the panel with scaled design sizes, and paint draws
 * the frames to match, so the shared constants keep the two in step.
 */
#include "ui/assistant/ChatbotComponent.h"

#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int panelWidth = 800, panelHeight = 680;
constexpr int titleHeight = 35, subtitleHeight = 25, viewportHeight = 500, errorHeight = 100, indicatorSize = 50;
constexpr int sendButtonSize = 28, counterWidth = 100, counterHeight = 50, counterOffset = 30;
constexpr float cornerSize = 12.0f, messageBoxLineThickness = 2.0f;

// Proportions of the panel's width or height.
constexpr double verticalMargin = 0.05, subtitleCentre = 0.1, errorWidth = 0.8;
constexpr double messageRowHeight = 0.065, messageRowMargin = 0.08, messageBoxMargin = 0.1;
constexpr float frameMargin = 0.02f, frameTop = 0.15f, frameBottomMargin = 0.025f;

// Proportions of the message row's left edge, top edge and width.
constexpr double editorLeft = 1.4, editorTop = 0.9965, editorWidth = 0.79, controlsInset = 0.05;

constexpr float titleFontHeight = 30.0f, subtitleFontHeight = 18.0f, textFontHeight = 16.0f, counterFontHeight = 12.5f;
constexpr float subtitleAlpha = 0.5f;
constexpr juce::uint32 panelColour = 0xff000000, frameColour = 0xff2a2a2a, placeholderColour = 0x99ffffff;
} // namespace

ChatbotComponent::ChatbotComponent (LumenPluginInterface::PluginProcessorInterface& plugin, LumenManager& manager)
    : loginContext (*manager.autoLoginManager),
      sendButton (CustomImageCache::getImage ("Assistant_Send_Filmstrip.png"), false, "Send Message"),
      conversation (plugin)
{
    setUpMessageEditor();
    setUpSendButton();
    setUpLabels();

    // The viewport must not own the conversation, which is a member and would otherwise be deleted
    // twice.
    viewport.setViewedComponent (&conversation, false);
    viewport.setScrollBarsShown (true, false);
    // Added without being shown, as updateVisibleControls decides on that below.
    addChildComponent (viewport);
    addChildComponent (progressIndicator);

    // Listening starts before the check is requested, so that even an immediate answer would reach
    // this panel.
    loginContext.addActionListener (this);
    loginContext.requestAssistantBroadcastDataCheck (false);

    // The editor has not reported a change yet, so the handler is run once by hand for the empty
    // text.
    handleTextChange();
    updateVisibleControls();
    // A change of size calls resized, so the children are set up first.
    setDesignSize (panelWidth, panelHeight);
}

ChatbotComponent::~ChatbotComponent()
{
    // The login context comes from the manager and may outlive this panel, so it must not keep a
    // pointer to it.
    loginContext.removeActionListener (this);
}

void ChatbotComponent::setUpMessageEditor()
{
    using Editor = juce::TextEditor;

    messageEditor.setTextToShowWhenEmpty ("Message...", juce::Colour (placeholderColour));
    messageEditor.setMultiLine (false, false);
    messageEditor.setScrollbarsShown (false);
    messageEditor.setJustification (juce::Justification::centredLeft);
    messageEditor.setColour (Editor::textColourId, juce::Colours::white);

    // The editor draws no box of its own, because paint draws one around the whole message row.
    for (const auto id : { Editor::backgroundColourId, Editor::outlineColourId, Editor::focusedOutlineColourId })
        messageEditor.setColour (id, juce::Colours::transparentBlack);

    messageEditor.onReturnKey = [this] { handleSendRequest(); };
    messageEditor.onTextChange = [this] { handleTextChange(); };

    // The constructor adds the viewport after these, and it would otherwise lie above them.
    messageEditor.setAlwaysOnTop (true);
    counter.setAlwaysOnTop (true);
    addChildComponent (messageEditor);
    addChildComponent (counter);
}

void ChatbotComponent::setUpSendButton()
{
    sendButton.setClickingTogglesState (false);
    sendButton.setRoundedHighlight();
    sendButton.setAlwaysOnTop (true);
    sendButton.onClick = [this] { handleSendRequest(); };
    addChildComponent (sendButton);
}

void ChatbotComponent::setUpLabels()
{
    for (auto* label : { &titleLabel, &subtitleLabel, &errorLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }

    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    subtitleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    subtitleLabel.setAlpha (subtitleAlpha);
}

void ChatbotComponent::updateVisibleControls()
{
    // The element type is spelled out because the four controls are of different classes.
    for (auto* control : std::initializer_list<juce::Component*> { &messageEditor, &sendButton, &viewport, &counter })
        control->setVisible (state == State::Ready);

    progressIndicator.setVisible (state == State::Loading);
    errorLabel.setVisible (state == State::Error);
    // The message box is painted only when ready, so a change of state needs more than the
    // children's visibility.
    repaint();
}

void ChatbotComponent::scrollToNewest()
{
    // Shows the last full view: a conversation of 900 pixels in a viewport of 500 scrolls to 400.
    // A shorter one stays at 0. The conversation must already have its new height.
    viewport.setViewPosition (0, std::max (0, conversation.getHeight() - viewport.getHeight()));
}

juce::Rectangle<int> ChatbotComponent::getMessageRow (double sideMarginProportion) const
{
    // Takes the margins off first, then cuts the row from the bottom. In a panel of 800 by 680
    // with a side margin of 0.08, the row starts at 64, is 672 wide and reaches from 602 to 646.
    return getLocalBounds()
        .reduced ((int) (sideMarginProportion * getWidth()), (int) (verticalMargin * getHeight()))
        .removeFromBottom ((int) (messageRowHeight * getHeight()));
}

void ChatbotComponent::layOutMessageRow()
{
    const auto scale = (float) getScale();
    const auto row = getMessageRow (messageRowMargin);
    const auto right = row.getRight() - controlsInset * row.getWidth();

    // editorLeft and editorTop multiply the row's position, not its size. For the row at 64 and
    // 602 the editor starts at 89 and 599 and is 530 wide, so it ends at 619.
    messageEditor.setBounds ((int) (editorLeft * row.getX()), (int) (editorTop * row.getY()),
                             (int) (editorWidth * row.getWidth()), row.getHeight());
    messageEditor.setFont (makeFont (getInterBoldTypeface(), textFontHeight * scale));

    const auto placeEndingAt = [&] (juce::Component& child, double childRight, int width, int height)
    {
        // Sizing comes first, since the position is worked out from the child's scaled width and
        // height.
        setChildSize (child, width, height);
        child.setTopLeftPosition ((int) (childRight - child.getWidth()), row.getCentreY() - child.getHeight() / 2);
    };

    placeEndingAt (sendButton, right, sendButtonSize, sendButtonSize);
    // At scale 1 the right edge is 702.4, so the button starts at 674 and the counter covers 572
    // to 672, over the end of the editor.
    placeEndingAt (counter, right - counterOffset * getScale(), counterWidth, counterHeight);

    auto counterFont = makeDefaultFont (counterFontHeight * scale);
    counterFont.setTypefaceName (juce::Font::getDefaultMonospacedFontName());
    counter.setFont (counterFont);
}

void ChatbotComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto makeLabelFont = [this] (float height)
    { return makeFont (getInterSemiBoldTypeface(), height * (float) getScale()); };

    // A square progress bar is drawn as a circle.
    progressIndicator.setBounds (bounds.withSizeKeepingCentre (scaled (indicatorSize), scaled (indicatorSize)));

    errorLabel.setBounds (bounds.withSizeKeepingCentre ((int) (errorWidth * getWidth()), scaled (errorHeight)));
    errorLabel.setFont (makeLabelFont (textFontHeight));

    // The size is set before the centre, because centring uses the current size.
    setChildSize (titleLabel, panelWidth, titleHeight);
    titleLabel.setCentrePosition (bounds.getCentreX(), (int) (verticalMargin * getHeight()));
    titleLabel.setFont (makeLabelFont (titleFontHeight));

    setChildSize (subtitleLabel, panelWidth, subtitleHeight);
    subtitleLabel.setCentrePosition (bounds.getCentreX(), (int) (subtitleCentre * getHeight()));
    subtitleLabel.setFont (makeLabelFont (subtitleFontHeight));

    layOutMessageRow();

    // At 800 by 680 this starts at 102, is 768 wide like the conversation, and ends at 602, where
    // the message row begins.
    viewport.setBounds (proportionOfWidth (frameMargin), proportionOfHeight (frameTop),
                        proportionOfWidth (1.0f - 2.0f * frameMargin), scaled (viewportHeight));
    setChildPosition (conversation, 0, 0);
}

void ChatbotComponent::paint (juce::Graphics& g)
{
    const auto scale = (float) getScale();
    const auto corner = cornerSize * scale;
    const auto bounds = getLocalBounds().toFloat();
    // In fractions of the panel: the height is 0.825, which leaves 0.025 free at the bottom, or 17
    // of 680 pixels. It has the same left, top and width as the viewport.
    const juce::Rectangle frame (frameMargin, frameTop, 1.0f - 2.0f * frameMargin, 1.0f - frameTop - frameBottomMargin);

    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (juce::Colour (frameColour));
    g.drawRoundedRectangle (bounds.getProportion (frame), corner, 1.0f);

    // This margin is wider than the row's own, but still encloses the controls: at 800 wide the
    // box runs from 80 to 720, the editor starts at 89 and the button ends at 702.
    if (state == State::Ready)
        g.drawRoundedRectangle (getMessageRow (messageBoxMargin).toFloat(), corner, messageBoxLineThickness * scale);
}
