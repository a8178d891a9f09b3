#pragma once

#include "halden/core/parameters/ParameterRange.h"
#include "ui/panels/controls/ModuleLabels.h"

#include <optional>

/** The rows of the tables in which the panels describe their controls. Positions are centres in design pixels. */
namespace PanelLayout
{
constexpr int width = 229;
constexpr int height = 415;

constexpr int leftColumn = 45;
constexpr int centreColumn = 114;
constexpr int rightColumn = 184;

/** A panel's title, centred on the header's line beside the on/off switch. */
struct Title
{
    int x;
    int width;
};

// Some panels centre their titles on the centre column, others a unit right of it.
constexpr Title narrowTitle { centreColumn, 132 };
constexpr Title narrowTitleRightOfCentre { centreColumn + 1, 132 };
constexpr Title wideTitleRightOfCentre { centreColumn + 1, 160 };

/** What a knob's value label prints. */
struct ValueRange
{
    float minimum, maximum;
    int decimals;
    const char* units;
    Halden::CurveType curve = Halden::CurveType::linear;
};

constexpr ValueRange wholePercent { 0.0f, 100.0f, 0, "%" };
constexpr ValueRange finePercent { 0.0f, 100.0f, 1, "%" };

struct Knob
{
    int parameter;
    const char* caption; ///< stands below the knob; may be null
    int strip;           ///< which of the four knob pictures, from 1
    int x, y;
    int labelY = 0; ///< 0 for a knob without a value label
    std::optional<ValueRange> range = {};
    int captionWidth = 86;
};

struct Caption
{
    const char* text;
    int x, y;
    int width = 86;
    CaptionStyle style = CaptionStyle::standard;
    int height = CustomModuleGUILabel::designHeight;
};

struct SwitchPicture
{
    const char* image;
    float scale;
    bool inverted = false;
};

constexpr SwitchPicture smallSwitch { "ButtonOnOffSmall.png", 0.2f };

struct Switch
{
    int parameter;
    int x, y;
    SwitchPicture picture = smallSwitch;
};

struct Menu
{
    int x, y;
    int width = 52;
};

enum class Fill
{
    upwards,
    downwards
};

struct Meters
{
    int x, y, height;
    Fill fill;
    int segments = 48;
};
} // namespace PanelLayout
