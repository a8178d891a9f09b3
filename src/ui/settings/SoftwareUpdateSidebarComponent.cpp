#include "ui/settings/SoftwareUpdateSidebarComponent.h"

#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
// The badge's place, in proportions of the entry's size.
constexpr float badgeLeft = 0.6f, badgeWidth = 0.37f, badgeBaseline = 0.47f, badgeFontHeight = 0.4f;
constexpr juce::uint32 badgeColour = 0xff959595;

const char* getBadgeFor (UpdateState state)
{
    if (state == UpdateState::updateAvailable)
        return "Update available!";

    return state == UpdateState::beta ? "Beta version" : "";
}
} // namespace

SoftwareUpdateSidebarComponent::SoftwareUpdateSidebarComponent()
    : PanelHeader (CustomImageCache::getImage ("IconSidebarUpdateOff.png"),
                   CustomImageCache::getImage ("IconSidebarUpdateOn.png"), "Update")
{
    checker->addListener (this);
}

SoftwareUpdateSidebarComponent::~SoftwareUpdateSidebarComponent()
{
    checker->removeListener (this);
    cancelPendingUpdate();
}

void SoftwareUpdateSidebarComponent::handleAsyncUpdate()
{
    badgeText = getBadgeFor (checker->getInfo().getUpdateState());
    repaint();
}

void SoftwareUpdateSidebarComponent::paint (juce::Graphics& g)
{
    PanelHeader::paint (g);

    g.setColour (juce::Colour (badgeColour));
    g.setFont (makeFont (getInterItalicTypeface(), badgeFontHeight * (float) getHeight()));
    g.drawMultiLineText (badgeText, proportionOfWidth (badgeLeft), proportionOfHeight (badgeBaseline),
                         proportionOfWidth (badgeWidth), juce::Justification::right);
}
