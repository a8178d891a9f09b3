/*
 * Builds a module's panel off screen, keeps a picture of it in a map shared through a singleton,
 * and drops the panel again.
 */
#include "ui/editor/selector/ModuleSnapshots.h"

#include "ui/look/Singleton.h"
#include "ui/panels/ModuleFactory.h"

const CachedResampledImage& ModuleSnapshots::getModuleImage (ModuleId module, KorvexProfilerAudioProcessor& processor)
{
    auto& images = Halden::Singleton<ModuleSnapshots>::getInstance()->images;

    if (! images.contains (module))
    {
        const auto panel = createModuleComponent (module, processor, PanelForm::snapshot);
        images.emplace (module, panel->createComponentSnapshot (panel->getLocalBounds()));
    }

    // Tiles hold on to this reference; a std::map keeps it valid while other modules are added.
    return images.at (module);
}
