#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace support
{
enum class Search
{
    visibleOnly,
    includeHidden
};

/** Every descendant of the type, parents before their children and in z-order. */
template <typename Type = juce::Component>
std::vector<Type*> findChildren (juce::Component& root, Search search = Search::visibleOnly)
{
    std::vector<Type*> found;

    for (auto* child : root.getChildren())
    {
        if (search == Search::visibleOnly && ! child->isVisible())
            continue;

        if (auto* match = dynamic_cast<Type*> (child))
            found.push_back (match);

        const auto deeper = findChildren<Type> (*child, search);
        found.insert (found.end(), deeper.begin(), deeper.end());
    }

    return found;
}

/** The first descendant of the type, or null. */
template <typename Type>
Type* findChild (juce::Component& root, Search search = Search::visibleOnly)
{
    const auto found = findChildren<Type> (root, search);
    return found.empty() ? nullptr : found.front();
}

/** The text that a button, label, text editor or combo box shows; empty for anything else. */
juce::String getShownText (const juce::Component& component);

/** Whether the text is the component's shown text, name, accessibility title or tooltip. */
bool isKnownBy (juce::Component& component, const juce::String& text);

/** The first descendant of the type that is known by the text, or null. */
template <typename Type = juce::Component>
Type* findByText (juce::Component& root, const juce::String& text, Search search = Search::visibleOnly)
{
    for (auto* candidate : findChildren<Type> (root, search))
        if (isKnownBy (*candidate, text))
            return candidate;

    return nullptr;
}

/** As findChild and findByText, for a descendant that the test goes on to use. When there is none they throw, which
    fails the test, where using a null pointer would end the whole program. */
template <typename Type>
Type& getChild (juce::Component& root, Search search = Search::visibleOnly)
{
    if (auto* found = findChild<Type> (root, search))
        return *found;

    throw std::runtime_error ("No " + std::string (typeid (Type).name()) + " in \"" + root.getName().toStdString()
                              + "\"");
}

// What getByText finds lies under the root, never in the text, which may be a temporary: said to the compilers that
// would otherwise take a reference to it for one that may dangle.
#if __has_cpp_attribute(gnu::no_dangling)
#define SUPPORT_FOUND_UNDER_ROOT [[gnu::no_dangling]]
#else
#define SUPPORT_FOUND_UNDER_ROOT
#endif

template <typename Type = juce::Component>
SUPPORT_FOUND_UNDER_ROOT Type& getByText (juce::Component& root, const juce::String& text,
                                          Search search = Search::visibleOnly)
{
    if (auto* found = findByText<Type> (root, text, search))
        return *found;

    throw std::runtime_error ("Nothing shows \"" + text.toStdString() + "\"");
}

/** The texts that the visible descendants show. */
juce::StringArray getShownTexts (juce::Component& root);

/** Clicks the visible button that is known by the text. The test fails when there is none. */
void clickButton (juce::Component& root, const juce::String& text);
} // namespace support
