#include "ui/exchange/profiles/UserProfilesList.h"

#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/PanelAlerts.h"

namespace
{
constexpr int listWidth = 384, listHeight = 456;
constexpr int headerHeight = 23, bottomMargin = 30, scrollBarWidth = 8;
constexpr int rowWidth = listWidth - scrollBarWidth, rowHeight = 60, rowPitch = 70;

const juce::Rectangle<int> pictureArea { 0, 1, 58, 58 };
const juce::Rectangle<int> nameArea { 77, 21, 195, 24 };
const juce::Rectangle<int> followArea { 274, 19, 100, 32 };
const juce::Rectangle<int> checkMarkArea { 88, 25, 27, 16 }; // and further right by the name's width
constexpr float nameFontHeight = 19.2f;
} // namespace

UserProfileListItem::UserProfileListItem (LumenUserInfo userInfo, LumenMainComponent& exchangeWindow)
    : UserProfileBase (std::move (userInfo), exchangeWindow)
{
    nameLabel.setInterceptsMouseClicks (false, false);
    setTooltip (nameLabel.getText());
    onClick = [this] { openProfile(); };

    addAndMakeVisible (nameLabel);
    addAndMakeVisible (followButton);
    addAndMakeVisible (checkMark.get());
}

void UserProfileListItem::openProfile()
{
    PanelAlerts::end (*this, PanelAlerts::declined);

    juce::MessageManager::callAsync (
        [view = SafePointer (&window), name = user.name]() mutable
        {
            if (view != nullptr)
                view->showUserProfile (name);
        });
}

void UserProfileListItem::paint (juce::Graphics& g)
{
    drawRoundUserImage (g, DesignScale (*this, rowWidth) (pictureArea), juce::Colours::transparentBlack);
}

void UserProfileListItem::resized()
{
    const DesignScale scale (*this, rowWidth);

    nameLabel.setFont (scale.regular (nameFontHeight));
    scale.place (nameLabel, nameArea);
    scale.place (followButton, followArea);

    if (checkMark == nullptr)
        return;

    // A long name leaves room for the mark in front of the button.
    const float room = scale ((float) (followArea.getX() - checkMarkArea.getRight()));
    const float nameWidth = std::min (getTextWidth (nameLabel.getFont(), nameLabel.getText()), room);
    const auto markArea = scale (checkMarkArea).translated (nameWidth, 0.0f);

    checkMark->setTransformToFit (markArea, juce::RectanglePlacement::centred);
    nameLabel.setBounds (nameLabel.getBounds().withRight ((int) markArea.getX()));
}

UserProfilesList::UserProfilesList (const juce::String& title, const juce::Array<LumenUserInfo>& users,
                                    LumenMainComponent& window)
{
    for (const auto& user : users)
        content.addAndMakeVisible (*rows.emplace_back (std::make_unique<UserProfileListItem> (user, window)));

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    closeButton.onClick = [this] { PanelAlerts::end (*this, PanelAlerts::declined); };

    PanelAlerts::addLabel (*this, titleLabel, title, headerHeight);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (viewport);
    setSize (listWidth, listHeight);
}

void UserProfilesList::resized()
{
    auto area = getLocalBounds();
    auto header = area.removeFromTop (headerHeight);

    closeButton.setBounds (header.removeFromRight (headerHeight));
    titleLabel.setBounds (header.withTrimmedLeft (headerHeight));
    viewport.setScrollBarThickness (scrollBarWidth);
    viewport.setBounds (area.withTrimmedTop (headerHeight).withTrimmedBottom (bottomMargin));

    int y = 0;

    for (const auto& row : rows)
    {
        row->setBounds (0, y, getWidth() - scrollBarWidth, rowHeight);
        y += rowPitch;
    }

    content.setSize (getWidth() - scrollBarWidth, rows.empty() ? 0 : rows.back()->getBottom());
}
