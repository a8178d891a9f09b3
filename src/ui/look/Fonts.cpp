#include "ui/look/Fonts.h"

#include "EmbeddedFonts.h"
#include "ui/look/Singleton.h"

namespace
{
constexpr float moduleFontKerning = 0.05f;
constexpr float exchangeTextHeight = 13.504f;

// The segment face's characters fill their whole line and are almost square.
constexpr float segmentHeightProportion = 0.66f;
constexpr float segmentHorizontalScale = 0.84f;
constexpr juce::juce_wchar segmentBlank = '!';

juce::Typeface::Ptr loadEmbeddedTypeface (std::string_view fileName)
{
    const auto data = EmbeddedFonts::find (fileName);
    return juce::Typeface::createSystemTypefaceFor (data.data(), data.size());
}

struct EmbeddedTypefaces
{
    const juce::Typeface::Ptr bold = loadEmbeddedTypeface ("Inter-Bold.otf");
    const juce::Typeface::Ptr italic = loadEmbeddedTypeface ("Inter-Italic.otf");
    const juce::Typeface::Ptr regular = loadEmbeddedTypeface ("Inter-Regular.otf");
    const juce::Typeface::Ptr semiBold = loadEmbeddedTypeface ("Inter-SemiBold.otf");
    const juce::Typeface::Ptr segments = loadEmbeddedTypeface ("DSEG14Classic-Bold.ttf");
};

const EmbeddedTypefaces& getTypefaces()
{
    return *Halden::Singleton<EmbeddedTypefaces>::getInstance();
}
} // namespace

juce::Typeface::Ptr getInterBoldTypeface()
{
    return getTypefaces().bold;
}

juce::Typeface::Ptr getInterItalicTypeface()
{
    return getTypefaces().italic;
}

juce::Typeface::Ptr getInterRegularTypeface()
{
    return getTypefaces().regular;
}

juce::Typeface::Ptr getInterSemiBoldTypeface()
{
    return getTypefaces().semiBold;
}

juce::Typeface::Ptr getDigital7MonoTypeface()
{
    return getTypefaces().segments;
}

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withMetricsKind (juce::TypefaceMetricsKind::legacy))
        .withHeight (height);
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

juce::Font makeDefaultFont (float height, int styleFlags)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags).withMetricsKind (juce::TypefaceMetricsKind::legacy));
#else
    return juce::Font (height, styleFlags);
#endif
}

juce::Font makeModuleFont()
{
    return makeFont (getInterBoldTypeface()).withExtraKerningFactor (moduleFontKerning);
}

juce::Font makeSegmentFont (float lineHeight)
{
    return makeFont (getDigital7MonoTypeface(), lineHeight * segmentHeightProportion)
        .withHorizontalScale (segmentHorizontalScale);
}

juce::String toSegmentText (const juce::String& text)
{
    return text.replaceCharacter (' ', segmentBlank);
}

juce::Font makeInterRegularFont (float scale)
{
    return makeFont (getInterRegularTypeface(), exchangeTextHeight * scale);
}

float getTextWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
