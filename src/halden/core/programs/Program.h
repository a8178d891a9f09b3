#pragma once

#include "halden/core/Result.h"
#include "halden/core/parameters/ParametricComponent.h"
#include "halden/core/programs/ProgramInterface.h"

#include <memory>
#include <string>
#include <string_view>

namespace simdjson::dom
{
class element;
}

namespace Halden
{

/** One preset: parameter values and entries, with a name, an author and a modified flag.

    Reading a document never adds parameters or entries, so read into a copy of a prototype. A copy is never modified.
    The threading rules are those of `ParametricComponent`; the modified flag goes with the parameter values.
*/
class Program : public ParametricComponent, public ProgramInterface
{
public:
    /** Is handed whatever a reader cannot place, so that documents of older versions can be migrated. */
    class BackwardCompatibilityHandler
    {
    public:
        virtual ~BackwardCompatibilityHandler() = default;

        /** The document is null when the fast reader is at work. */
        virtual void beforeRead (Program&, const Json* /*document*/) {}
        virtual void handleUnknownParameter (Program&, const Parameter&) {}
        virtual void handleUnknownMetadata (Program&, const MetadataEntry&) {}

        /** Only after a read that succeeds. */
        virtual void afterRead (Program&) {}
    };

    /** Placeholder parameters at 0.5, with the signed-in user as the author. */
    Program (std::string programName, int numParameters, int programVersion);
    Program (const Program& other);
    Program& operator= (const Program& other);

    /** A copy whose defaults are the prototype's values, with the signed-in user as the author. */
    static Program createFromPrototype (std::string name, const Program& prototype);
    static std::unique_ptr<Program> createWithBank (std::string bank, int version, const Program& program);

    /** Takes the other's whole identity and the values that both have, by name. Ends unmodified. */
    void assignFrom (const Program& other);

    /** Takes the other's author, exchange id, favourite flag and the values that both have, by name. */
    void copyValuesFrom (const Program& other);

    const std::string& getName() const { return identity.name; }
    void setName (std::string name) { identity.name = std::move (name); }

    const std::string& getBank() const { return identity.bank; }
    void setBank (std::string bank) { identity.bank = std::move (bank); }

    int getVersion() const { return identity.version; }
    void setBankAndVersion (std::string bank, int version);

    bool isFavourite() const { return identity.favourite; }
    void setFavourite (bool shouldBeFavourite) { identity.favourite = shouldBeFavourite; }

    bool isModified() const { return modified; }
    void setModified() { modified = true; }

    std::string getUserId() const override { return identity.userId; }
    void setUserId (const std::string& id) override { identity.userId = id; }
    std::string getUserName() const override { return identity.userName; }
    void setUserName (const std::string& name) override { identity.userName = name; }
    std::string getExchangeId() const override { return identity.exchangeId; }
    void setExchangeId (const std::string& id) override { identity.exchangeId = id; }

    using ParametricComponent::setParameterValue;
    void setParameterValue (int index, float value) override;
    void setMetadataValue (std::string_view key, const Json& value) override;
    void resetToDefaults (bool notify) override;
    void storeCurrentAsDefaults() override;

    /** Replaces the value by the program document. */
    void toJson (Json& document) const;

    /** The program document as compact text. */
    std::string toJsonText() const;

    /** The lenient reader, for host state. Values become defaults too; the name and the bank keep their first 128
        characters, as file names do.
        Both readers skip parameter values outside 0 to 1, which leaves those that were there, and read an entry of
        the wrong kind, or a number that is not finite, as its default.
    */
    Result fromJson (const Json& document, BackwardCompatibilityHandler* handler = nullptr);

    /** The fast reader, for files. Throws the parser's error for a parameter that is not a named number. */
    Result fromJsonElement (const simdjson::dom::element& document, BackwardCompatibilityHandler* handler = nullptr);

    /** Parses a file's text and runs the fast reader; the parser's errors become failures. */
    Result fromJsonText (std::string_view text, BackwardCompatibilityHandler* handler = nullptr);

private:
    struct Identity
    {
        std::string name;
        std::string bank;
        int version = 0;
        std::string userId;
        std::string userName;
        std::string exchangeId;
        bool favourite = false;
    };

    void adoptSignedInUser();
    void readParameter (std::string_view name, double number, BackwardCompatibilityHandler* handler);
    void readMetadata (std::string_view key, const Json& value, BackwardCompatibilityHandler* handler);
    Result finishRead (BackwardCompatibilityHandler* handler);

    Identity identity;
    RelaxedAtomic<bool> modified;
};

} // namespace Halden
