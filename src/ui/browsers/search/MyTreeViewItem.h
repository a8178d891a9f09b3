#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyTreeView;

/** One line of the quick search's results: a title, and a label beside it, with the query marked in both. */
class MyTreeViewItem final : public juce::TreeViewItem
{
public:
    enum class Kind
    {
        root,
        sectionHeader,
        row,
        childRow,
        showMore
    };

    MyTreeViewItem (MyTreeView&, Kind, std::string title, std::string label, std::function<void()> action,
                    double score);

    /** Keeps the children in order: the higher score first, then by unique name. */
    MyTreeViewItem& addSorted (std::unique_ptr<MyTreeViewItem> child);

    /** Shows more, runs the action or, without one, opens or closes the item. */
    void activate();

    juce::String getUniqueName() const override;
    bool mightContainSubItems() override { return kind != Kind::childRow && kind != Kind::showMore; }
    int getItemHeight() const override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void paintOpenCloseButton (juce::Graphics&, const juce::Rectangle<float>&, juce::Colour, bool isMouseOver) override;
    void itemClicked (const juce::MouseEvent&) override { activate(); }

private:
    juce::Colour brightenedIfSelected (juce::Colour) const;
    void paintHeaderText (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintRowText (juce::Graphics&, juce::Rectangle<float> area) const;

    MyTreeView& tree;
    const Kind kind;
    const std::string title, label;
    const std::function<void()> action;
    const double score;
};
