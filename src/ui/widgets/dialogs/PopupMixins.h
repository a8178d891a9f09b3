#pragma once

#include "ui/look/Drawing.h"
#include "ui/widgets/buttons/CloseButtonX.h"

#include <memory>

/** Gives a view a close button, which a click outside the view presses too. The view adds the button, places it and
    says what its click does. */
template <typename Base>
class CloseButtonMixin : public Base
{
public:
    using Base::Base;

    void focusOfChildComponentChanged (juce::Component::FocusChangeType cause) override
    {
        if (cause == juce::Component::focusChangedByMouseClick && ! this->hasKeyboardFocus (true))
            closeButton.triggerClick();
    }

    void inputAttemptWhenModal() override { closeButton.triggerClick(); }

    CloseButtonX closeButton;
};

/** Paints a rounded background and border, in the alert-window colours, under a view's own painting. */
template <typename Base>
class PaintBackgroundAndBorderMixin : public Base
{
public:
    using Base::Base;

    void paint (juce::Graphics& g) override
    {
        Drawing::drawPopupFrame (g, *this);
        Base::paint (g);
    }
};

template <typename Base>
class DropShadowMixin : public Base
{
public:
    using Base::Base;

    /** Takes the shadow from the view's look and feel. Later calls do nothing. */
    void addDropShadow()
    {
        if (dropShadow != nullptr)
            return;

        dropShadow = this->getLookAndFeel().createDropShadowerForComponent (*this);

        if (dropShadow != nullptr)
            dropShadow->setOwner (this);
    }

private:
    std::unique_ptr<juce::DropShadower> dropShadow;
};

/** Dresses any view as a floating popup. */
template <typename Base>
class AdvancedPopupMixin : public DropShadowMixin<PaintBackgroundAndBorderMixin<CloseButtonMixin<Base>>>
{
public:
    using DropShadowMixin<PaintBackgroundAndBorderMixin<CloseButtonMixin<Base>>>::DropShadowMixin;
};
