#include "ui/widgets/dialogs/ProgressWindow.h"

#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr double barWidthProportion = 0.8;
constexpr int barHeight = 22;
constexpr int spinnerSize = 30;
constexpr int extraHeight = 4;
} // namespace

ProgressWindow::ProgressWindow (const juce::String& title, juce::Component* parentComponent, Style style)
    : parent (parentComponent)
{
    if (parent == nullptr)
        return;

    parent->addComponentListener (this);
    window = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, title, {}, parent);
    window->setEscapeKeyCancels (false);

    if (style == Style::bar)
    {
        bar.setSize ((int) (window->getWidth() * barWidthProportion), barHeight);
        window->addCustomComponent (&bar);
    }
    else
    {
        bar.setSize (spinnerSize, spinnerSize);
        bar.setPercentageDisplay (false);
        window->addCustomComponent (&bar);
        bar.setCentrePosition (window->getWidth() / 2, bar.getBounds().getCentreY());
    }
}

ProgressWindow::~ProgressWindow()
{
    if (parent != nullptr)
        parent->removeComponentListener (this);
}

void ProgressWindow::show()
{
    if (window != nullptr)
        AlertManager::showAlert (*window, {}, extraHeight);
}

void ProgressWindow::componentBeingDeleted (juce::Component&)
{
    window.reset();
}
