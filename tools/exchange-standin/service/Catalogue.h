#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>

namespace standin
{
using Json = nlohmann::json;

/** An account. It is an exchange user once it has a name. */
struct User
{
    std::string id;
    std::string identity;
    std::string passwordDigest {}; // empty until the first sign-in, which chooses the password
    std::string name {};
    std::string type = "user";
    int checkmark = 0;
    std::string biography {};
    std::string picture {};
    std::string monetisation = "eligible";
    std::set<std::string> followedIds {}, bookmarkedIds {}, downloadedIds {}, seenIds {};
    Json namespaces = Json::object();
};

/** A trace, or a folder of traces. */
struct Item
{
    std::string id;
    std::string ownerId;
    std::string name;
    std::string entityType;
    Json metadata;
    std::string file {};
    std::string folderId {};
    bool hidden = false;
    bool featured = false;
    int downloadCount = 0;
};

struct Pack
{
    std::string id;
    std::string name;
    int version = 1;
    Json metadata;
    std::string picture;
    std::string archive;
    std::vector<std::string> presetNames;
};

/** Everything that the service knows. It lives in memory only. */
struct Catalogue
{
    static constexpr auto folderType = "folder_type";

    std::string makeId() { return std::to_string (++lastId); }

    /** Keeps a file for anyone who knows its name, which cannot be guessed. Gives that name. */
    std::string addFile (std::string content);

    User* findUser (std::string User::*field, const std::string& value);
    Item* findItem (const std::string& id);
    std::vector<const Item*> getChildren (const Item& folder) const;

    std::list<User> users;
    std::list<Item> items; // oldest first
    std::vector<Pack> packs;
    std::map<std::string, std::string> files;
    std::vector<Json> usageReports;
    int lastId = 0;
};

/** Writes the files that only the product knows how to make. By default they are texts that name themselves. */
struct CatalogueContent
{
    std::function<std::string (const Item&)> makeItemFile = [] (const Item& item) { return item.name; };
    std::function<std::string (const Pack&)> makePackBank = [] (const Pack& pack) { return pack.name; };
};

/** A few users, traces of every type, a folder and an artist pack. The user "name" signs in as "name@example.com". */
Catalogue generateCatalogue (const CatalogueContent& content);
} // namespace standin
