#include "ui/exchange/items/ItemDetailsViews.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeTexts.h"

using Halden::juce_ext::toJuceString;

namespace
{
// A pack lists one item a line; past this many the list scrolls.
constexpr int maxPackItemsShown = 10;
} // namespace

ItemDetailsViewBase::ItemDetailsViewBase (ExchangeItemActions& openedFrom, LumenMainComponent& exchangeWindow)
    : AdvancedPopupMixin (openedFrom.getEntity(), exchangeWindow, false),
      layout (*this, closeButton, { &actions.bookmarkWidget, &actions.downloadWidget })
{
    actions.linkedItem = &openedFrom;
    actions.auditionWidget.setVisible (false);
    downloadsLabel.setVisible (false);
    layout.setNames (getEntity().userName, getEntity().name);
}

void ItemDetailsViewBase::paint (juce::Graphics& g)
{
    AdvancedPopupMixin::paint (g);
    layout.paint (g);
}

LumenItemDetailsView::LumenItemDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent& exchangeWindow)
    : ItemDetailsViewBase (openedFrom, exchangeWindow)
{
    auto details = manager.pluginInterface->describeEntityMetadata (getEntity().entityMetadata, getEntity().entityType);
    removeEmptyDetailLines (details);

    layout.setLines (details.empty() ? "No details available." : "Trace Details:", toJuceString (details),
                     countDetailLines (details));
}

TracePackDetailsView::TracePackDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent& exchangeWindow)
    : ItemDetailsViewBase (openedFrom, exchangeWindow)
{
    juce::StringArray names;

    for (const auto& child : getEntity().children)
        names.add (toJuceString (child.name));

    names.sort (false);
    layout.setLines ("Pack Items (" + juce::String (names.size()) + "):", names.joinIntoString ("\n"), names.size(),
                     maxPackItemsShown);
}

ArtistPackDetailsView::ArtistPackDetailsView (LumenMainComponent& exchangeWindow, ArtistPackInterface& shownPack)
    : AdvancedPopupMixin (exchangeWindow, shownPack)
{
    layout.setNames (pack.getArtistName(), "Artist Expansion");
    layout.setParagraph ("Description:", toJuceString (pack.getDescription()));
}

void ArtistPackDetailsView::paint (juce::Graphics& g)
{
    AdvancedPopupMixin::paint (g);
    layout.paint (g);
}
