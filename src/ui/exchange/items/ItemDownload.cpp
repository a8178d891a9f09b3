#include "ui/exchange/items/ItemDownload.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/exchange/EntityTypes.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr auto fallbackProgramName = "Trace";

DownloadedItem describeFile (const std::string& id, const std::string& name, const std::string& entityType)
{
    const auto legalName = cleanLibraryName (toJuceString (name)).toStdString();
    return { id, legalName.empty() ? fallbackProgramName : legalName, entityType };
}
} // namespace

bool isTraceFolder (const LumenEntity& item)
{
    return item.entityType == EntityTypes::folder;
}

juce::String cleanLibraryName (const juce::String& name)
{
    juce::String printable;

    for (const auto character : name)
        if (character >= ' ')
            printable += character;

    return juce::File::createLegalFileName (printable).trimCharactersAtStart (".").trimEnd();
}

std::vector<DownloadedItem> DownloadBatch::listFiles (const LumenEntity& item)
{
    if (! isTraceFolder (item))
        return { describeFile (item.id, item.name, item.entityType) };

    std::vector<DownloadedItem> files;

    for (const auto& child : item.children)
        files.push_back (describeFile (child.id, child.name, child.entityType));

    return files;
}

DownloadBatch DownloadBatch::fetch (const LumenClient& client, const LumenEntity& item, Purpose purpose)
{
    const bool isAudition = purpose == Purpose::audition;

    LumenDownloadResponse reply;
    const auto requestError = client.requestPresetDownloads ({ toJuceString (item.id), isAudition }, reply);

    if (requestError.isNotEmpty())
        return { {}, requestError };

    const bool isFolder = isTraceFolder (item);
    const bool replyFitsItem =
        isFolder ? ! isAudition && (size_t) reply.urls.size() == item.children.size() : reply.url.isNotEmpty();

    if (! replyFitsItem)
        return { {}, "Invalid response" };

    DownloadBatch batch { .items = listFiles (item), .errorText = {}, .wasCounted = true };

    for (size_t i = 0; i < batch.items.size(); ++i)
    {
        const auto file = LumenClient::HttpRequest::get (isFolder ? reply.urls[(int) i] : reply.url).send();

        if (! file.isSuccess())
        {
            batch.errorText = "Error while downloading Trace.";
            break;
        }

        batch.items[i].data.append (file.body.data(), file.body.size());
    }

    return batch;
}

juce::String DownloadBatch::parse (LumenPluginInterface& plugin, const std::string& uploaderName)
{
    if (errorText.isNotEmpty())
        return errorText;

    for (auto& item : items)
    {
        item.program = plugin.parseProgram (item.data, item.entityType);

        if (item.program == nullptr)
            return "Error while parsing downloaded Trace.";

        item.program->setUserName (uploaderName);
        item.program->setExchangeId (item.id);
    }

    return {};
}
