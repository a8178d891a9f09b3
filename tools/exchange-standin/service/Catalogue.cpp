/*
 * Stores files under fresh random names and finds users and items by walking their lists from the
 * oldest on.
 */
#include "exchange-standin/service/Catalogue.h"

#include <juce_core/juce_core.h>

namespace standin
{
std::string Catalogue::addFile (std::string content)
{
    const auto name = juce::Uuid().toString().toStdString();
    files[name] = std::move (content);
    return name;
}

// An empty value gives null even where the field is empty too, so a search by name never lands on
// a guest account.
User* Catalogue::findUser (std::string User::*field, const std::string& value)
{
    const auto found = std::ranges::find (users, value, field);
    return found == users.end() || value.empty() ? nullptr : &*found;
}

Item* Catalogue::findItem (const std::string& id)
{
    const auto found = std::ranges::find (items, id, &Item::id);
    return found == items.end() ? nullptr : &*found;
}

std::vector<const Item*> Catalogue::getChildren (const Item& folder) const
{
    std::vector<const Item*> children;

    for (const auto& item : items)
        if (item.folderId == folder.id)
            children.push_back (&item);

    return children;
}
} // namespace standin
