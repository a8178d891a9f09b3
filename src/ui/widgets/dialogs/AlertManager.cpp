#include "ui/widgets/dialogs/AlertManager.h"

#include "ui/widgets/view/EditorRoot.h"

#include <utility>

namespace AlertManager
{
namespace
{
constexpr int marginInParent = 12;

/** What an alert holds until it ends. The window comes last, so that it goes before the components that it shows. */
struct Belongings
{
    Callback callback;
    OwnedComponents components;
    std::unique_ptr<juce::AlertWindow> window;
};

/** Attached to an alert's modal state. It lets go of the belongings when the alert ends or its parent is deleted. */
class CompletionRecord final : public juce::ModalComponentManager::Callback, private juce::ComponentListener
{
public:
    CompletionRecord (juce::AlertWindow& shownWindow, Belongings handedOver)
        : window (&shownWindow),
          parent (shownWindow.getParentComponent()),
          belongings (std::move (handedOver))
    {
        parent->addComponentListener (this);
    }

    ~CompletionRecord() override
    {
        if (parent != nullptr)
            parent->removeComponentListener (this);
    }

    void modalStateFinished (int result) override
    {
        // The callback may delete the parent.
        const auto held = std::exchange (belongings, {});

        if (held.callback)
            held.callback (result);

        if (parent != nullptr && window != nullptr)
            parent->removeChildComponent (window);
    }

private:
    void componentBeingDeleted (juce::Component&) override { const auto released = std::exchange (belongings, {}); }

    juce::Component::SafePointer<juce::Component> window, parent;
    Belongings belongings;
};

/** The usual indent is meant for a smaller font, and pushes ours against the field's lower edge. */
void centreTextInFields (juce::AlertWindow& window)
{
    for (auto* child : window.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isMultiLine())
        {
            field->setIndents (field->getLeftIndent(), 0);
            field->setJustification (juce::Justification::centredLeft);
        }
    }
}

bool runModally (juce::AlertWindow& window, Belongings belongings, int extraHeight)
{
    const auto* parent = window.getParentComponent();

    if (parent == nullptr)
        return false;

    centreTextInFields (window);

    const auto area = parent->getLocalBounds();
    window.setBounds (juce::Rectangle<int> (window.getWidth(), window.getHeight() + extraHeight)
                          .withCentre (area.getCentre())
                          .constrainedWithin (area.reduced (marginInParent)));
    window.enterModalState (true, std::make_unique<CompletionRecord> (window, std::move (belongings)).release());
    return true;
}

juce::KeyPress returnKey()
{
    return juce::KeyPress (juce::KeyPress::returnKey);
}

juce::KeyPress escapeKey()
{
    return juce::KeyPress (juce::KeyPress::escapeKey);
}
} // namespace

juce::Component* findEditor (juce::Component* component)
{
    return dynamic_cast<juce::Component*> (findHost<EditorRoot> (component));
}

std::unique_ptr<juce::AlertWindow> createAlertWindow (juce::MessageBoxIconType icon, const juce::String& title,
                                                      const juce::String& message, juce::Component* parent,
                                                      juce::LookAndFeel* lookAndFeel)
{
    auto* topLevel = parent != nullptr ? parent->getTopLevelComponent() : nullptr;
    auto window = std::make_unique<juce::AlertWindow> (title, message, icon, topLevel);

    if (parent == nullptr)
        return window;

    parent->addChildComponent (*window);
    window->setLookAndFeel (lookAndFeel != nullptr ? lookAndFeel : &parent->getLookAndFeel());
    window->setDropShadowEnabled (true);
    window->setAlwaysOnTop (true);
    window->setOpaque (false);
    return window;
}

juce::AlertWindow* showAlert (std::unique_ptr<juce::AlertWindow> window, Callback callback,
                              OwnedComponents ownedComponents, int extraHeight)
{
    auto& shown = *window;
    Belongings belongings { std::move (callback), std::move (ownedComponents), std::move (window) };
    return runModally (shown, std::move (belongings), extraHeight) ? &shown : nullptr;
}

juce::AlertWindow* showAlert (std::unique_ptr<juce::AlertWindow> window, Callback callback,
                              std::unique_ptr<juce::Component> ownedComponent, int extraHeight)
{
    OwnedComponents components;
    components.push_back (std::move (ownedComponent));
    return showAlert (std::move (window), std::move (callback), std::move (components), extraHeight);
}

void showAlert (juce::AlertWindow& keptWindow, Callback callback, int extraHeight)
{
    runModally (keptWindow, { std::move (callback), {}, {} }, extraHeight);
}

juce::AlertWindow* showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& buttonText, juce::Component* parent, Callback callback,
                                juce::LookAndFeel* lookAndFeel, int extraHeight)
{
    auto window = createAlertWindow (icon, title, message, parent, lookAndFeel);
    window->addButton (buttonText, 0, escapeKey(), returnKey());
    return showAlert (std::move (window), std::move (callback), nullptr, extraHeight);
}

juce::AlertWindow* showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                 const juce::String& acceptText, const juce::String& declineText,
                                 juce::Component* parent, Callback callback, juce::LookAndFeel* lookAndFeel,
                                 int extraHeight)
{
    auto window = createAlertWindow (icon, title, message, parent, lookAndFeel);
    window->addButton (acceptText, 1, returnKey());
    window->addButton (declineText, 0, escapeKey());
    return showAlert (std::move (window), std::move (callback), nullptr, extraHeight);
}

juce::AlertWindow* showThreeButtons (const juce::String& title, const juce::String& message,
                                     const juce::String& firstText, const juce::String& secondText,
                                     const juce::String& thirdText, juce::Component* parent, Callback callback,
                                     juce::LookAndFeel* lookAndFeel)
{
    auto window = createAlertWindow (juce::MessageBoxIconType::NoIcon, title, message, parent, lookAndFeel);
    window->addButton (firstText, 1, returnKey());
    window->addButton (secondText, 2);
    window->addButton (thirdText, 0, escapeKey());
    return showAlert (std::move (window), std::move (callback));
}

juce::AlertWindow* showQuestionWithComponent (const juce::String& title, const juce::String& message,
                                              const juce::String& firstText, const juce::String& secondText,
                                              std::unique_ptr<juce::Component> content, juce::Component* parent,
                                              Callback callback, juce::LookAndFeel* lookAndFeel)
{
    auto window = createAlertWindow (juce::MessageBoxIconType::QuestionIcon, title, message, parent, lookAndFeel);
    window->addCustomComponent (content.get());
    window->addButton (firstText, 0, escapeKey());
    window->addButton (secondText, 1);
    return showAlert (std::move (window), std::move (callback), std::move (content), 0);
}

juce::AlertWindow* showInfoWithComponent (const juce::String& title, const juce::String& message,
                                          const juce::String& buttonText, std::unique_ptr<juce::Component> content,
                                          juce::Component* parent, juce::LookAndFeel* lookAndFeel)
{
    auto window = createAlertWindow (juce::MessageBoxIconType::InfoIcon, title, message, parent, lookAndFeel);
    window->addCustomComponent (content.get());
    window->addButton (buttonText, 0, escapeKey(), returnKey());
    return showAlert (std::move (window), {}, std::move (content), 0);
}
} // namespace AlertManager
