#include "ui/look/styles/FontsLookAndFeel.h"

namespace
{
constexpr float maxComboBoxFontHeight = 16.0f;
constexpr float semiBoldComboBoxFontProportion = 0.62f;
constexpr float regularComboBoxFontProportion = 0.705f;
} // namespace

FontsLookAndFeel::FontsLookAndFeel (DefaultFace face) : semiBold (face == DefaultFace::semiBold)
{
    setDefaultSansSerifTypeface (getDefaultTypeface());
}

juce::Typeface::Ptr FontsLookAndFeel::getDefaultTypeface() const
{
    return semiBold ? getInterSemiBoldTypeface() : getInterRegularTypeface();
}

juce::Typeface::Ptr FontsLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    if (name != juce::Font::getDefaultSansSerifFontName() && name != "Inter")
        return juce::Font::getDefaultTypefaceForFont (font);

    const auto style = font.getTypefaceStyle();

    if (style.contains ("Bold"))
        return getInterBoldTypeface();

    if (style.contains ("Italic") || style.contains ("Oblique"))
        return getInterItalicTypeface();

    // JUCE caches glyphs by name and style, so "Inter" in its regular style must always be the same face.
    return name == "Inter" ? getInterRegularTypeface() : getDefaultTypeface();
}

juce::Font FontsLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const float proportion = semiBold ? semiBoldComboBoxFontProportion : regularComboBoxFontProportion;
    return makeDefaultFont (std::min (maxComboBoxFontHeight, (float) box.getHeight() * proportion));
}
