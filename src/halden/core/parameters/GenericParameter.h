#pragma once

#include "halden/core/containers/PointersArray.h"
#include "halden/core/parameters/ParameterRangeSlice.h"

#include <string>
#include <vector>

namespace Halden
{

/** A view's description of a control: it turns a position 0..1 into a text, and a typed text back into a position.

    Positions outside 0..1 read as the nearest end. The parsers ignore case, blanks and trailing units, and leave
    their result untouched when they fail. A copy starts at the default value.
*/
template <typename Value>
class GenericParameter
{
public:
    /** One equal slice for each text. */
    GenericParameter (std::string parameterName, Value initialValue, const std::vector<std::string>& texts);

    /** One numeric slice, shown through a printf format. */
    GenericParameter (std::string parameterName, Value initialValue, const ParameterRange& range, std::string unitsText,
                      std::string format);

    GenericParameter (const GenericParameter& other);
    GenericParameter& operator= (const GenericParameter& other);
    virtual ~GenericParameter() = default;

    const std::string& getName() const { return name; }
    const std::string& getUnits() const { return units; }
    int getNumSlices() const { return slices.size(); }

    Value getValue() const { return value; }
    void setValue (Value position) { value = position; }

    Value getPlainValue() const { return toPlainValue (value); }
    std::string getText() const { return toText (value); }
    std::string getTextWithUnits() const { return toTextWithUnits (value); }
    std::string getSliceText (int index) const { return slices[index]->getTextWithUnits (value); }

    Value toPlainValue (Value position) const;
    std::string toText (Value position) const;
    std::string toTextWithUnits (Value position) const;

    /** Fails for a number outside the range. */
    bool textToPlainValue (const std::string& text, Value& plainValue) const;

    /** A number outside the range gives the nearest end; a label gives the middle of its slice. */
    bool textToNormalisedValue (const std::string& text, Value& position) const;

private:
    using Slice = ParameterRangeSlice<Value>;

    const Slice& sliceAt (Value position) const;
    const Slice* sliceHolding (Value plainValue) const;
    std::string withoutUnits (const std::string& typedText) const;

    std::string name;
    Value value {};
    Value defaultValue {};
    std::string units;
    OwnedPointersArray<Slice> slices; // never empty
    bool labelled = false;
};

extern template class GenericParameter<float>;

/** The descriptions that value labels and popups use. */
class ParameterTextToValueMapper : public GenericParameter<float>
{
public:
    /** 0 to 1, linear, with two decimals and no units. */
    ParameterTextToValueMapper();

    ParameterTextToValueMapper (float minimum, float maximum, CurveType curve, int decimals, std::string unitsText);

    /** Starts slowly, and shows two decimals after the prefix. */
    ParameterTextToValueMapper (float minimum, float maximum, std::string unitsText, const std::string& prefix);

    explicit ParameterTextToValueMapper (const std::vector<std::string>& texts);
};

} // namespace Halden
