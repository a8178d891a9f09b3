#include "ui/widgets/fields/SearchBars.h"

namespace
{
constexpr int leftInset = 10;
constexpr int searchBarLeftBorder = 2;
constexpr float fontProportion = 0.6f;
constexpr float maxFontHeight = 18.0f;
constexpr float caretAlpha = 0.5f;

/** Icons often hold an invisible frame, which must not be filled with the rest. */
juce::Path getVisibleOutline (const juce::Drawable& drawing)
{
    if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (&drawing))
    {
        const bool isStroked =
            shape->getStrokeType().getStrokeThickness() > 0.0f && ! shape->getStrokeFill().isInvisible();
        return isStroked || ! shape->getFill().isInvisible() ? shape->getOutlineAsPath() : juce::Path();
    }

    juce::Path outline;

    for (const auto* child : drawing.getChildren())
        if (const auto* part = dynamic_cast<const juce::Drawable*> (child))
            outline.addPath (getVisibleOutline (*part), drawing.getTransform());

    return outline;
}
} // namespace

IconTextEditorV2::IconTextEditorV2()
{
    const auto textColour = findColour (textColourId);

    for (const int colourId : { focusedIconColourId, iconColourId, clearButtonColourId })
        setColour (colourId, textColour);

    // Pinned, so that a selection stays readable under a look and feel that highlights in its text colour.
    setColour (highlightColourId, findColour (highlightColourId));
    setColour (juce::CaretComponent::caretColourId, textColour.withAlpha (caretAlpha));
    layoutIcons();
}

void IconTextEditorV2::setClearIcon (const juce::Drawable* drawing)
{
    if (drawing != nullptr)
    {
        clearShape = getVisibleOutline (*drawing);
        getOrCreateClearButton();
    }
    else
    {
        removeClearButton();
    }

    layoutIcons();
}

int IconTextEditorV2::getIconIndent() const
{
    return leftInset;
}

float IconTextEditorV2::getFontHeightForSize() const
{
    return std::min (maxFontHeight, (float) getHeight() * fontProportion);
}

void IconTextEditorV2::paint (juce::Graphics& g)
{
    TextEditor::paint (g);

    if (const auto* button = getClearButton(); button != nullptr && button->isVisible())
    {
        g.setColour (findColour (clearButtonColourId));
        g.fillPath (clearShape, clearShape.getTransformToScaleToFit (button->getBounds().toFloat(), true));
    }
}

void IconTextEditorV2::paintOverChildren (juce::Graphics& g)
{
    drawPlaceholder (g, getTextToShowWhenEmpty(), findColour (textColourId));
    getLookAndFeel().drawTextEditorOutline (g, getWidth(), getHeight(), *this);
}

SearchBarV2::SearchBarV2 (const juce::Drawable* clearIcon)
{
    setClearIcon (clearIcon);
    setBorder ({ 0, searchBarLeftBorder, 0, 0 });
}

DiscoverSearchBar::DiscoverSearchBar (const juce::Drawable* clearIcon) : SearchBarV2 (clearIcon)
{
    onTextChange = [this]
    {
        if (onSearchTextChanged)
            onSearchTextChanged();
    };

    onReturnKey = onTextChange;
}
