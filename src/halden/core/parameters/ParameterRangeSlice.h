#pragma once

#include "halden/core/Text.h"
#include "halden/core/parameters/ParameterRange.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace Halden
{

/** A stretch of a control's travel, with the values and texts that belong to it. */
template <typename Value>
class ParameterRangeSlice
{
public:
    struct Extent
    {
        bool operator== (const Extent&) const = default;

        Value start = 0;
        Value end = 1;
        bool endIncluded = true;
    };

    ParameterRangeSlice (Extent sliceExtent, const ParameterRange& sliceRange)
        : extent (sliceExtent),
          range (sliceRange)
    {
    }
    virtual ~ParameterRangeSlice() = default;

    virtual std::unique_ptr<ParameterRangeSlice> clone() const = 0;
    virtual std::string getText (Value position) const = 0;
    virtual std::string getTextWithUnits (Value position) const { return getText (position); }

    /** Texts are not compared. */
    bool equals (const ParameterRangeSlice& other) const { return extent == other.extent && range == other.range; }
    bool differs (const ParameterRangeSlice& other) const { return ! equals (other); }

    const ParameterRange& getRange() const { return range; }

    bool holdsPosition (Value position) const
    {
        return (position >= extent.start && position < extent.end) || (extent.endIncluded && position == extent.end);
    }

    /** The position that lies a fraction of the way through the slice. */
    Value positionAt (Value fraction) const { return extent.start + (extent.end - extent.start) * fraction; }

    Value toPlainValue (Value position) const
    {
        return range.toPlainValue ((position - extent.start) / (extent.end - extent.start));
    }

private:
    Extent extent;
    ParameterRange range;
};

/** Shows its plain value through a printf format that has one floating-point conversion. */
template <typename Value>
class NumericParameterRangeSlice : public ParameterRangeSlice<Value>
{
public:
    using Slice = ParameterRangeSlice<Value>;

    NumericParameterRangeSlice (typename Slice::Extent sliceExtent, const ParameterRange& sliceRange,
                                std::string unitsText, std::string printFormat)
        : Slice (sliceExtent, sliceRange),
          units (std::move (unitsText)),
          format (std::move (printFormat))
    {
    }

    std::unique_ptr<Slice> clone() const override { return std::make_unique<NumericParameterRangeSlice> (*this); }

    std::string getText (Value position) const override
    {
        const double plainValue = this->toPlainValue (position);
        const int length = std::snprintf (nullptr, 0, format.c_str(), plainValue);

        if (length <= 0)
            return {};

        std::string text (static_cast<std::size_t> (length), ' ');
        std::snprintf (text.data(), text.size() + 1, format.c_str(), plainValue);
        return text;
    }

    std::string getTextWithUnits (Value position) const override
    {
        auto text = getText (position) + " " + units;
        trimWhiteSpace (text);
        return text;
    }

private:
    std::string units;
    std::string format;
};

/** Shows one fixed text. */
template <typename Value>
class LabeledParameterRangeSlice : public ParameterRangeSlice<Value>
{
public:
    using Slice = ParameterRangeSlice<Value>;

    LabeledParameterRangeSlice (typename Slice::Extent sliceExtent, std::string text)
        : Slice (sliceExtent, {}),
          label (std::move (text))
    {
    }

    std::unique_ptr<Slice> clone() const override { return std::make_unique<LabeledParameterRangeSlice> (*this); }
    std::string getText (Value) const override { return label; }

private:
    std::string label;
};

} // namespace Halden
