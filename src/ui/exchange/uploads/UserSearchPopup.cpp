#include "ui/exchange/uploads/UserSearchPopup.h"

#include "ui/exchange/common/ExchangeRequests.h"

namespace
{
constexpr int side = 400, numLayoutRows = 14;
constexpr int heightBesideForm = 180; // the dialog around it: its title, its buttons, and its margin in the editor
constexpr int shortestSearchText = 3;

constexpr juce::uint32 rowColour = 0xff959595, selectedRowColour = 0xff5d7e8e;
constexpr float evenRowAlpha = 0.1f, oddRowAlpha = 0.05f;
constexpr int textLeft = 10;
constexpr float baselineProportion = 0.75f;
} // namespace

UserSearchPopup::UserSearchPopup (LumenManager& exchangeManager) : manager (exchangeManager)
{
    searchButton.setEnabled (false);
    searchButton.onClick = [this] { search(); };
    searchField.onTextChange = [this]
    { searchButton.setEnabled (searchField.getTotalNumChars() >= shortestSearchText); };
    searchField.onReturnKey = [this] { searchButton.triggerClick(); };

    for (auto* field : { &searchField, &nameField, &idField })
    {
        field->setJustification (juce::Justification::centredLeft);
        field->setIndents (field->getLeftIndent(), 0);
    }

    nameField.setReadOnly (true);
    idField.setReadOnly (true);

    resetButton.onClick = [this]
    {
        resultList.deselectAllRows();
        showSelection ({});
    };

    for (auto* child :
         std::initializer_list<Component*> { &searchField, &searchButton, &resultList, &nameCaption, &nameField,
                                             &idCaption, &idField, &hideToggle, &resetButton })
        addAndMakeVisible (child);

    setSize (side, side);
}

std::optional<std::string> UserSearchPopup::getSelectedUserId() const
{
    return idField.isEmpty() ? std::nullopt : std::optional (idField.getText().toStdString());
}

void UserSearchPopup::search()
{
    const auto job = [text = searchField.getText()] (const LumenClient& client)
    {
        LumenUserSearchResponse reply;
        reply.errorText = client.searchUsers (text, reply);
        return reply;
    };

    const auto onReply = [this] (const LumenUserSearchResponse& reply)
    {
        if (reply.errorText.isNotEmpty())
            return showActionError (*this, "Error", reply.errorText);

        results = reply.matches;
        resultList.deselectAllRows();
        resultList.updateContent();
        resultList.repaint();
    };

    runExchangeRequest (manager, *this, "Loading", job, onReply, false);
}

void UserSearchPopup::showSelection (const LumenUserMatch& user)
{
    nameField.setText (user.name);
    idField.setText (user.id);
}

void UserSearchPopup::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, results.size()))
        showSelection (results[row]);
}

void UserSearchPopup::paintListBoxItem (int row, juce::Graphics& g, int, int height, bool isSelected)
{
    if (! juce::isPositiveAndBelow (row, results.size()))
        return;

    g.fillAll (isSelected ? juce::Colour (selectedRowColour)
                          : juce::Colour (rowColour).withAlpha (row % 2 == 0 ? evenRowAlpha : oddRowAlpha));
    g.setColour (resultList.findColour (juce::ListBox::textColourId));
    g.drawSingleLineText (results[row].name, textLeft, (int) (baselineProportion * (float) height));
}

void UserSearchPopup::parentHierarchyChanged()
{
    // At half size the editor is lower than the form and the dialog's title and buttons together.
    if (auto* editor = AlertManager::findEditor (this))
        setSize (side, std::clamp (editor->getHeight() - heightBesideForm, numLayoutRows, side));
}

void UserSearchPopup::resized()
{
    // A grid of ten columns.
    const auto place = [this] (Component& child, int column, int row, int numColumns, int numRows = 1)
    {
        const int rowHeight = getHeight() / numLayoutRows;
        child.setBounds (column * getWidth() / 10, row * rowHeight, numColumns * getWidth() / 10, numRows * rowHeight);
    };

    place (searchField, 0, 0, 7);
    place (searchButton, 8, 0, 2);
    place (resultList, 0, 2, 10, 6);
    place (nameCaption, 0, 9, 3);
    place (nameField, 4, 9, 6);
    place (idCaption, 0, 11, 3);
    place (idField, 4, 11, 6);
    place (hideToggle, 0, 13, 7);
    place (resetButton, 8, 13, 2);
}
