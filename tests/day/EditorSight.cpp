/*
 * Gets hold of a loaded VST3's editor through the processor object that the wrapper's halves
 * share, and then searches its tree of components. A Sought pairs a description for messages with
 * a test for one component; findAll applies that test to what is visible in the active area. If
 * the editor can't be reached, the constructor throws, so an EditorSight always has an editor.
 */
#include "day/EditorSight.h"

#include <map>

namespace
{
/** The layout of the object through which the two halves of JUCE's VST3 wrapper share the processor. The plug-in is
    built with the same JUCE as this program. */
struct SharedProcessor
{
    const void* methods;
    juce::Array<std::uint32_t> parameterIds;
    std::array<std::vector<std::uint32_t>, 3> parameterCaches;
    std::uint32_t bypassId, programId;
    bool bypassIsRegular;
#if JUCE_MAJOR_VERSION >= 8
    // These sit in front of the reference count and the processor, so having them or not shifts
    // the offsets of both.
    std::map<std::array<std::byte, 16>, std::map<std::uint32_t, void*>> parametersByInterface;
    std::map<juce::String, void*> parametersByName;
#endif
    std::atomic<int> referenceCount;
    juce::AudioProcessor* processor;
};

/** JUCE's prefix, then the maker's and the plug-in's codes. */
constexpr auto sharedProcessorId = "\x01\x01\xab\xab\xab\xcd\xef\x01QLNTKXPL";

/** What the method table of every VST3 interface begins with. */
struct InterfaceMethods
{
    int (*queryInterface) (void* self, const char* id, SharedProcessor** result);
    unsigned (*addRef) (void* self);
    unsigned (*release) (void* self);
};

// The first word of the object points to its method table, hence the two dereferences. The object
// must not be null.
const InterfaceMethods& getMethods (void* object)
{
    return **static_cast<const InterfaceMethods**> (object);
}

juce::Component& findEditor (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        void* component = nullptr;
    } visitor;

    plugin.getExtensions (visitor);
    // The result code of the query is ignored, so this must start as null for the check below to
    // tell a refusal.
    SharedProcessor* shared = nullptr;
    // A successful query also hands over a reference, which both ways out below give back.
    getMethods (visitor.component).queryInterface (visitor.component, sharedProcessorId, &shared);

    if (shared == nullptr)
        throw std::runtime_error ("The plug-in does not hand out its processor");

    // Taking a reference must show in the count where the layout has it, or the processor is not where it says.
    const auto count = getMethods (shared).addRef (shared);
    // Compared before the release, which lowers the count again: if addRef returns 4, the member
    // must read 4 at this moment.
    const bool isLaidOutSo = shared->referenceCount == (int) count;
    getMethods (shared).release (shared);

    if (! isLaidOutSo)
    {
        getMethods (shared).release (shared);
        throw std::runtime_error ("The plug-in's JUCE shares its processor in another layout");
    }

    auto* editor = shared->processor->getActiveEditor();
    getMethods (shared).release (shared);

    if (editor == nullptr)
        throw std::runtime_error ("The editor is not open");

    return *editor;
}

// Visits a parent before its children, and skips everything below an invisible component. The
// starting component itself is not visited.
void visitVisible (juce::Component& parent, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        if (child->isVisible())
        {
            visit (*child);
            visitVisible (*child, visit);
        }
    }
}
} // namespace

Sought Sought::button (const char* text)
{
    const auto hasText = [text] (juce::Component& component)
    {
        const auto* candidate = dynamic_cast<juce::Button*> (&component);
        return candidate != nullptr && candidate->getButtonText() == text;
    };

    return { "the button \"" + std::string (text) + '"', hasText };
}

Sought Sought::textField()
{
    return { "a text field", [] (auto& component) { return dynamic_cast<juce::TextEditor*> (&component) != nullptr; } };
}

Sought Sought::view (const std::string& className)
{
    // In the Itanium C++ ABI, the type name of a global class is its length and then its name, so
    // "ModuleTile" is sought as "10ModuleTile". The match is exact: a derived class does not
    // count.
    const auto mangledName = std::to_string (className.size()) + className;
    return { className, [mangledName] (auto& component) { return typeid (component).name() == mangledName; } };
}

Sought Sought::inside (const Sought& ancestor) const
{
    // Both descriptions are captured by value, so the result may outlive them. An ancestor may be
    // at any depth, but a component is not its own ancestor.
    const auto isInside = [self = *this, ancestor] (juce::Component& component)
    {
        if (! self.matches (component))
            return false;

        for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (ancestor.matches (*parent))
                return true;

        return false;
    };

    return { description + " in " + ancestor.description, isInside };
}

EditorSight::EditorSight (juce::AudioPluginInstance& plugin) : editor (findEditor (plugin)) {}

std::vector<juce::Component*> EditorSight::findAll (const Sought& sought) const
{
    std::vector<juce::Component*> found;

    visitVisible (getActiveArea(),
                  [&] (juce::Component& component)
                  {
                      if (sought.matches (component) && component.isEnabled() && isUncovered (component))
                          found.push_back (&component);
                  });

    return found;
}

juce::Point<int> EditorSight::getCentre (const juce::Component& component) const
{
    return editor.getLocalPoint (&component, component.getLocalBounds().getCentre());
}

juce::Component& EditorSight::getActiveArea() const
{
    auto* area = &editor;

    visitVisible (editor,
                  [&] (juce::Component& component)
                  {
                      // A later alert replaces an earlier one, so with several open, the last one
                      // visited counts, which among siblings is the one in front.
                      if (dynamic_cast<juce::AlertWindow*> (&component) != nullptr)
                          area = &component;
                  });

    return *area;
}

bool EditorSight::isUncovered (const juce::Component& component) const
{
    // Only the centre is tested, as that is where a click goes. A hit on a descendant counts too,
    // such as a label within a tile.
    const auto* hit = editor.getComponentAt (getCentre (component));
    return hit == &component || component.isParentOf (hit);
}
