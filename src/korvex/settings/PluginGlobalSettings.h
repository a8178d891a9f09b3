#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>
#include <vector>

/** The settings file that all instances share: one JSON object with a member for each registered block.

    Members that no block knows are kept, and a file that does not hold a JSON object is never written.
    Message thread only.
*/
class PluginGlobalSettings
{
public:
    /** One member of the file. It lives in memory, and reaches the file only through persist(). */
    class SubSettings
    {
    public:
        explicit SubSettings (PluginGlobalSettings& ownerToUse) : owner (ownerToUse) {}
        virtual ~SubSettings() = default;

        /** The block's key in the file. */
        virtual juce::String getName() const = 0;

        /** Replaces the content, or fails and leaves it as it was. */
        virtual juce::Result fromVar (const juce::var& value) = 0;
        virtual juce::Result toVar (juce::var& value) const = 0;

        juce::Result load();

        /** Replaces this block's member, atomically, and leaves the others as the file has them. */
        juce::Result persist();

    private:
        PluginGlobalSettings& owner;

        JUCE_DECLARE_NON_COPYABLE (SubSettings)
    };

    /** Creates an empty file where there is none. */
    PluginGlobalSettings();

    /** Null for an id that was never registered. */
    SubSettings* getSubSettings (int id) const;
    void addSubSettings (int id, std::unique_ptr<SubSettings> block);

    /** Reads every block that can be read, and gives the first failure. */
    juce::Result load();
    juce::Result save();
    juce::Result loadOrRewrite();

    juce::File getFile() const { return file; }

private:
    std::vector<std::unique_ptr<SubSettings>> blocks;
    std::unordered_map<int, SubSettings*> blocksById;
    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE (PluginGlobalSettings)
};
