#pragma once

#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/MouseActions.h"
#include "ui/exchange/common/UserImageHelper.h"

/** What the tiles of items, artist packs and users have in common: the dark plate, a round picture, three rows of text,
    and a row of widgets from the right edge. */
class TileFace
{
public:
    // The size of a tile, and the distance between rows of them, in the exchange window's design units.
    static constexpr int width = 440, height = 94, rowPitch = 98;

    /** With showAuthor, the picture gets a ring, and it and the second row, which ends at its text, are links. */
    TileFace (UserImageHelperButton& tile, juce::Label& title, juce::Label& author, juce::Label& detail,
              std::function<void()> showAuthor = {});
    ~TileFace();

    void paint (juce::Graphics&) const;

    /** The area is in half design units, from the plate's corner. */
    void place (juce::Component& child, juce::Rectangle<int> area) const;

    /** Slot 0 is the rightmost. */
    void placeWidget (juce::Component& widget, int slot) const;
    /** The width is in half design units. */
    void placeCaption (juce::Label& caption, const juce::Component& widgetAbove, int width) const;

    /** The text ends where the widgets begin. */
    void placePictureAndText (int numWidgets);

    /** The text rows take the width, in half design units, whatever lies under their ends. */
    void placePictureAndTextOfWidth (int textWidth);

    /** Ends a row a little past its text, where it is shorter than the row. */
    void narrowToItsText (juce::Label& row) const;

private:
    DesignScale getScale() const;
    juce::Rectangle<float> getPlate() const;
    juce::Rectangle<float> getPictureArea() const;
    void linkToAuthor (std::function<void()> showAuthor);

    UserImageHelperButton& tile;
    juce::Label &title, &author, &detail;
    juce::ImageButton pictureButton;
    MouseActions tileMouse, pictureMouse, authorMouse;
};
