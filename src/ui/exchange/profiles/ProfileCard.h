/*
 * Declares a clickable card that is laid out in design units and scaled by its window.
 */
#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/common/UserImageHelper.h"

/** The picture and the name of an item's author. */
class ProfileCard final : public UserImageHelperButton
{
public:
    static constexpr int designWidth = 190, designHeight = 220;

    ProfileCard (LumenMainComponent&, const LumenEntity& item, std::function<void()> onClicked);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    void resized() override;

private:
    LumenMainComponent& window;
    juce::Label nameLabel;
    /* Null for a user without a mark, in which case the name is centred alone. */
    const std::unique_ptr<juce::Drawable> checkMark;
};
