#pragma once

#include "korvex/presets/packs/PackDownloadSource.h"
#include "korvex/presets/packs/ProgramBankReference.h"
#include "korvex/product/PluginProperties.h"
#include "korvex/product/PrototypeProfileBinder.h"

#include <map>
#include <thread>

class AutoLoginManager;
struct LumenAnnouncement;

/** The process's list of artist packs, whose programs are the profiles. Hold it in a juce::SharedResourcePointer.

    Construction starts the install of every pack in the two content folders; a change message follows the end of each.
    The list only grows, on the message thread, and may be read from any thread but the audio thread.
*/
class KorvexProfilesManager final : public PrototypeProfileBinder,
                                    public juce::ChangeBroadcaster,
                                    public juce::ActionListener
{
public:
    /** Gives one of the product's pictures by its name in the resource archive. */
    using PictureSource = std::function<juce::Image (const std::string& name)>;

    /** Writes the capture's test signal, and gives up when asked to stop. */
    using TestSignalExporter = std::function<void (const KorvexProfilesManager&, std::stop_token)>;

    KorvexProfilesManager();
    ~KorvexProfilesManager() override;

    int getNumPacks() const;
    ProgramBankReference& getPack (int index) const;

    /** The pack with exactly that name, or -1. */
    int indexOfPack (const std::string& packName) const;
    bool hasPack (const std::string& packName) const { return indexOfPack (packName) >= 0; }

    /** Waits while the pack's files are checked and read, but not for a download. Gives the bank "Default" for an index
        outside the list and for a pack that is not installed. The bank lives as long as the manager. */
    const Halden::ProgramBank& getPackBank (int index) const;

    /** For each installed pack, one for each of its presets. They are the packs' own: valid while the packs live. */
    std::vector<std::span<const SearchCandidate>> getSearchCandidates() const;

    /** Adds the pack that a metadata file describes, or updates the pack of that name. Returns its index. */
    int loadPackFile (const juce::File& packFile);

    /** Writes and loads the metadata file of a pack that is new, or newer than the one we have. */
    void addAnnouncedPack (const LumenAnnouncement& announcement);

    /** Connects the packs with the exchange and asks for its announcements. Only the first call counts. */
    void attachLoginContext (std::shared_ptr<AutoLoginManager> context);
    void actionListenerCallback (const juce::String& message) override;

    /** Packs that need a download wait until there is a source. */
    void setDownloadSource (PackDownloadSource source);
    std::optional<PackDownloadSource> getDownloadSource() const;

    /** The highest version that a pack may ask for. */
    int getProductVersion() const { return properties->getProgramVersion(); }

    /** How the capture measures a compressor's static curve. */
    Halden::Json getStaticCurveDataProps() const;
    bool isProductDataLoaded() const { return productData.is_object(); }

    /** The views hand in their picture cache, which then gives the packs' pictures of the product. Until then there
        are none. Message thread only, as are the pictures. */
    void setPictureSource (PictureSource source) { pictureSource = std::move (source); }
    juce::Image getProductPicture (const std::string& name) const;

    /** Runs the exporter on a thread that the manager stops and joins. Only the first call counts. */
    void startTestSignalExport (TestSignalExporter exporter);

private:
    void loadPackFilesIn (const juce::File& folder);

    const juce::SharedResourcePointer<PluginProperties> properties;
    const Halden::Json productData;

    mutable std::mutex mutex;
    std::shared_ptr<AutoLoginManager> loginContext;
    std::optional<PackDownloadSource> downloadSource;
    std::map<std::string, int> writtenAnnouncements; // message thread only
    PictureSource pictureSource;                     // message thread only

    // Last, because their threads use everything above.
    std::vector<std::unique_ptr<ProgramBankReference>> packs;
    std::jthread testSignalExport;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KorvexProfilesManager)
};
