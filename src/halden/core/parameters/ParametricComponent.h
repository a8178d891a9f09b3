#pragma once

#include "halden/core/Json.h"
#include "halden/core/RelaxedAtomic.h"
#include "halden/core/parameters/ParameterRange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halden
{

/** An ordered list of named parameters with normalised values, and a map of JSON entries. Validates nothing.

    Parameter values may be read and set by index from any thread, without allocation or locks, even while another
    thread assigns a component of the same size to this one. Everything else is for one thread at a time.
    Indices are not checked; a metadata key that does not exist throws `std::out_of_range`.
*/
class ParametricComponent
{
public:
    using Flags = std::uint64_t;
    static constexpr Flags notSavedFlag = 2; ///< left out of the program document
    static constexpr Flags lockedFlag = 4;   ///< a programmable component refuses changes

    struct ParameterDescriptor
    {
        ParameterDescriptor() = default;
        ParameterDescriptor (float min, float max, CurveType curve, std::string unitsText, int numDecimals);
        ParameterDescriptor (std::vector<std::string> texts, std::string unitsText);
        ParameterDescriptor (std::string offText, std::string onText);

        ParameterRange range;
        int numValueTexts = 1; ///< two or more make the parameter a choice
        int decimals = 2;
        std::string units;
        std::vector<std::string> valueTexts;
        Flags flags = 0;
    };

    /** Copies share the name and the descriptor, which keeps a library of thousands of programs small. */
    class Parameter
    {
    public:
        Parameter (std::string parameterName, float initialValue, const ParameterRange& range = {});
        Parameter (std::string parameterName, float initialValue, ParameterDescriptor parameterDescriptor);

        const std::string& getName() const { return definition->name; }
        const ParameterDescriptor& getDescriptor() const { return definition->descriptor; }
        void setDescriptor (ParameterDescriptor newDescriptor);

        void setValue (float newValue) { value = newValue; }
        void setDefaultValue (float newDefault) { defaultValue = newDefault; }
        void storeValueAsDefault() { defaultValue = value; }
        void resetValueToDefault() { value = defaultValue; }

        bool operator== (const Parameter& other) const { return getName() == other.getName(); }

        RelaxedAtomic<float> value;
        float defaultValue;

    private:
        struct Definition
        {
            std::string name;
            ParameterDescriptor descriptor;
        };

        std::shared_ptr<const Definition> definition;
    };

    struct MetadataEntry
    {
        MetadataEntry (std::string entryKey, const Json& initialValue);

        void setValue (const Json& newValue) { value = newValue; }
        void setDefaultValue (const Json& newDefault) { defaultValue = newDefault; }
        void storeValueAsDefault() { defaultValue = value; }
        void resetValueToDefault() { value = defaultValue; }

        std::string key;
        Json value;
        Json defaultValue;
        Flags flags = 0;
    };

    using MetadataMap = std::map<std::string, MetadataEntry, std::less<>>;

    /** Starts with placeholders named "Parameter 0", "Parameter 1" and so on. */
    ParametricComponent (int numParameters, float defaultValue);
    ParametricComponent (const ParametricComponent& other);
    ParametricComponent& operator= (const ParametricComponent& other);
    virtual ~ParametricComponent();

    /** Replaces the parameter at that index; an index past the end changes nothing. */
    void defineParameter (int index, std::string name, float defaultValue, const ParameterRange& range);
    void defineParameterWithDescriptor (int index, std::string name, float defaultValue,
                                        ParameterDescriptor descriptor);

    int getNumParameters() const { return static_cast<int> (parameters.size()); }

    /** The first parameter of that name, or -1. */
    int indexOfParameter (std::string_view name) const;
    bool hasParameter (std::string_view name) const { return indexOfParameter (name) >= 0; }

    const Parameter& getParameter (int index) const { return parameters[static_cast<std::size_t> (index)]; }
    const ParameterDescriptor& getParameterDescriptor (int index) const { return getParameter (index).getDescriptor(); }
    const ParameterRange& getParameterRange (int index) const { return getParameterDescriptor (index).range; }
    Flags getParameterFlags (int index) const { return getParameterDescriptor (index).flags; }
    float getParameterValue (int index) const { return getParameter (index).value; }
    float getParameterDefaultValue (int index) const { return getParameter (index).defaultValue; }
    float getParameterPlainDefaultValue (int index) const;

    /** Throws `std::out_of_range` for an unknown name. */
    float getParameterValue (std::string_view name) const;

    virtual void setParameterValue (int index, float value);
    void setParameterDefaultValue (int index, float value);
    void setParameterRange (int index, const ParameterRange& range);
    void addParameterFlags (int index, Flags bits);

    /** Clamps to the range, and stores the position without passing through `setParameterValue`. */
    void setParameterPlainValue (int index, float plainValue);

    // The setters by name ignore an unknown name.
    void setParameterValue (std::string_view name, float value);
    void setParameterDefaultValue (std::string_view name, float value);
    void setParameterRange (std::string_view name, const ParameterRange& range);
    void setParameterPlainValue (std::string_view name, float plainValue);
    void addParameterFlags (std::string_view name, Flags bits);

    /** An entry that already exists stays as it is. */
    void addMetadata (std::string_view key, const Json& value);

    bool hasMetadata (std::string_view key) const { return metadata.contains (key); }
    const MetadataMap& getMetadataMap() const { return metadata; }
    const MetadataEntry& getMetadataEntry (std::string_view key) const;
    const Json& getMetadataValue (std::string_view key) const { return getMetadataEntry (key).value; }
    Flags getMetadataFlags (std::string_view key) const { return getMetadataEntry (key).flags; }

    /** The entry's text, or the fallback when it is missing or of another kind. */
    std::string getMetadataText (std::string_view key, std::string_view fallback = {}) const;

    virtual void setMetadataValue (std::string_view key, const Json& value);
    void setMetadataDefaultValue (std::string_view key, const Json& value);
    void addMetadataFlags (std::string_view key, Flags bits);

    /** With notify, every value then passes through the virtual setters. */
    virtual void resetToDefaults (bool notify);
    virtual void storeCurrentAsDefaults();

    /** Passes every value through the virtual setters: parameters in index order, then entries in key order. */
    void resendAllValues();

protected:
    MetadataEntry& entryFor (std::string_view key);

private:
    using NameIndex = std::map<std::string, int, std::less<>>;

    Parameter& parameterAt (int index) { return parameters[static_cast<std::size_t> (index)]; }
    void indexName (const std::string& name);

    std::vector<Parameter> parameters;
    MetadataMap metadata;
    std::shared_ptr<NameIndex> nameIndex; // shared between copies until one of them defines a parameter
};

/** Which of a parameter's value texts a normalised value shows and plays: the nearest, and the upper one from halfway
    between two, as a switch is on from 0.5. A value at a text's own step, which presets and sessions hold, gives that
    text. */
std::size_t getValueTextIndex (float normalisedValue, std::size_t numValueTexts);

} // namespace Halden
