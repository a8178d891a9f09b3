/*
 * Moves the registered blocks between memory and one JSON file. Loading parses the file once and
 * offers each block the member that has its name. Saving goes the other way block by block: every
 * persist takes the lock file, reads the file again, changes one member and replaces the whole
 * text. What other processes have written to other members since our load therefore survives a
 * save.
 */
#include "korvex/settings/PluginGlobalSettings.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/ProductFolders.h"
#include "platform/FileLock.h"
#include "platform/Files.h"

namespace
{
constexpr std::chrono::milliseconds writeLockTimeout { 500 };

// A file that can't be opened gives the stream's failure and leaves the text untouched.
juce::Result readText (const juce::File& file, juce::String& text)
{
    juce::FileInputStream stream (file);

    if (stream.openedOk())
        text = stream.readEntireStreamAsString();

    return stream.getStatus();
}

juce::Result readExistingText (const juce::File& file, juce::String& text)
{
    return file.existsAsFile() ? readText (file, text) : juce::Result::fail ("Global settings file does not exist");
}

juce::Result loadFromRoot (PluginGlobalSettings::SubSettings& block, const juce::var& root)
{
    if (root.getDynamicObject() == nullptr)
        return juce::Result::fail ("JSON root is not an Object");

    const juce::Identifier key (block.getName());
    return root.hasProperty (key) ? block.fromVar (root[key])
                                  : juce::Result::fail ("Expected Variant object not found");
}
} // namespace

juce::Result PluginGlobalSettings::SubSettings::load()
{
    juce::String text;
    juce::var root;

    if (const auto read = readExistingText (owner.getFile(), text); read.failed())
        return read;

    if (const auto parsed = juce::JSON::parse (text, root); parsed.failed())
        return parsed;

    return loadFromRoot (*this, root);
}

juce::Result PluginGlobalSettings::SubSettings::persist()
{
    const auto path = Halden::juce_ext::toPath (owner.getFile());

    if (path.empty())
        return juce::Result::fail ("Global settings file does not exist");

    // Another process may be saving too. Should it hold the lock for long, our write is still whole.
    const platform::FileLock lock (platform::Path (path) += ".lock", writeLockTimeout);
    juce::String text;
    juce::var root, value;

    // Unlike load(), this relies on the stream to report a missing file. Saving never creates one,
    // as that is the constructor's part.
    if (const auto read = readText (owner.getFile(), text); read.failed())
        return read;

    // A newly created file is blank, so blank text counts as an empty object and the first save
    // can add its member.
    if (const auto parsed = juce::JSON::parse (text.containsNonWhitespaceChars() ? text : "{}", root); parsed.failed())
        return parsed;

    // The block is converted before anything is changed, so one that can't be converted leaves the
    // file as it was.
    if (const auto converted = toVar (value); converted.failed())
        return converted;

    auto* members = root.getDynamicObject();

    if (members == nullptr)
        return juce::Result::fail ("Parsed JSON is not an Object");

    // The root var and this pointer share one object, so the new member is part of what toString
    // writes.
    members->setProperty (getName(), value);
    return platform::replaceFile (path, juce::JSON::toString (root).toStdString())
               ? juce::Result::ok()
               : juce::Result::fail ("File write failure");
}

PluginGlobalSettings::PluginGlobalSettings() : file (getSettingsFile())
{
    // This does nothing to a file that exists, so earlier settings are kept.
    file.create();
}

PluginGlobalSettings::SubSettings* PluginGlobalSettings::getSubSettings (int id) const
{
    const auto found = blocksById.find (id);
    return found != blocksById.end() ? found->second : nullptr;
}

void PluginGlobalSettings::addSubSettings (int id, std::unique_ptr<SubSettings> block)
{
    // The plain pointer must be taken before the move empties the unique_ptr. It stays valid when
    // the vector grows, because only the owning pointers are relocated.
    blocksById[id] = block.get();
    blocks.push_back (std::move (block));
}

// Failures of the whole file return before a block is touched. After that, loading happens in the
// if's initialiser, so it runs for each block, while the condition only decides whose result is
// kept: with ok, failure A, failure B, the caller gets A.
juce::Result PluginGlobalSettings::load()
{
    juce::String text;
    juce::var root;
    auto result = readExistingText (file, text);

    if (result.failed())
        return result;

    if (juce::JSON::parse (text, root).failed())
        return juce::Result::fail ("Error parsing global settings file");

    // A save may follow a failure, and must not write the blocks after a bad one empty.
    for (const auto& block : blocks)
        if (const auto loaded = loadFromRoot (*block, root); result.wasOk())
            result = loaded;

    return result;
}

juce::Result PluginGlobalSettings::save()
{
    auto result = juce::Result::ok();

    for (const auto& block : blocks)
        if (block->persist().failed())
            result = juce::Result::fail ("Failed to persist settings");

    return result;
}

// One bad block is enough to save them all: those that loaded are written back, and the bad one is
// written with what it holds in memory. The result is then that of the save, so success doesn't
// mean that everything was read.
juce::Result PluginGlobalSettings::loadOrRewrite()
{
    return load().wasOk() ? juce::Result::ok() : save();
}
