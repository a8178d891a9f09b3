/*
 * Holds an application's code, version, names and contact texts, and hands them out by reference.
 * The version strings and the full name are derived: they are stored ready-made and rebuilt by the
 * setters they depend on, so the getters do no work. References stay tied to the descriptor and
 * show later changes to it. There is no locking, so the setters must be done before other threads
 * read.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Halden
{

/** Four characters as one number, the first in the most significant byte. */
constexpr std::int32_t fourCharacterCode (std::string_view characters)
{
    std::uint32_t code = 0;

    // Going through unsigned char stops a character above 127 from extending its sign over the
    // bytes already gathered. "ABCD" gives 0x41424344. A shorter text leaves the top bytes zero,
    // and a longer one keeps only its last four characters.
    for (const char character : characters)
        code = code << 8 | static_cast<unsigned char> (character);

    return static_cast<std::int32_t> (code);
}

/** The identity card of an application. Its owner fills it in once; after that it is only read.

    A version's four parts are the thousands, hundreds, tens and units of one number: "3.1.2" is 3120.
*/
class ApplicationDescriptor
{
public:
    // The values are indexes into versionStrings, so their order must match the one in which
    // updateVersionStrings fills that array.
    enum class VersionFormat
    {
        threeParts = 0,
        fourParts = 1,
        withDate = 2
    };

    virtual ~ApplicationDescriptor() = default;

    // Both the code and the name must match. The version and the display name play no part, so two
    // releases of one application count as the same.
    bool isSameApplication (const ApplicationDescriptor& other) const
    {
        return code == other.code && name == other.name;
    }

    std::int32_t getCode() const { return code; }
    int getVersionNumber() const { return versionNumber; }
    const std::string& getVersionString (VersionFormat format = VersionFormat::threeParts) const;

    /** The version that is stamped into the application's programs. */
    int getProgramVersion() const { return programVersion; }
    // The text exactly as it was set, not rebuilt from the number: "3.1" stays "3.1" while
    // getProgramVersion gives 3100.
    const std::string& getProgramVersionString() const { return programVersionString; }
    int getNumParameters() const { return numParameters; }

    const std::string& getName() const { return name; }
    // Falls back to the name while no display name is set, and so follows later changes of the
    // name.
    const std::string& getDisplayName() const { return displayName.empty() ? name : displayName; }
    const std::string& getFullName() const { return fullName; }
    const std::string& getDescription() const { return description; }
    const std::string& getCompany() const { return company; }
    const std::string& getWebsite() const { return website; }
    const std::string& getEmail() const { return email; }
    const std::string& getCustomText1() const { return customText1; }
    const std::string& getCustomText2() const { return customText2; }
    const std::string& getCustomText3() const { return customText3; }

    void setCode (std::int32_t newCode) { code = newCode; }
    void setVersionNumber (int number);
    void setNumParameters (int count) { numParameters = count; }

    // These two throw std::invalid_argument or std::out_of_range for a malformed text, and then store nothing.
    void setVersionString (const std::string& text);
    void setProgramVersionString (const std::string& text);

    void setName (std::string text);
    void setDisplayName (std::string text) { displayName = std::move (text); }
    void setDescription (std::string text) { description = std::move (text); }
    void setCompany (std::string text) { company = std::move (text); }
    void setWebsite (std::string text) { website = std::move (text); }
    void setEmail (std::string text) { email = std::move (text); }
    void setCustomText1 (std::string text) { customText1 = std::move (text); }
    void setCustomText2 (std::string text) { customText2 = std::move (text); }
    void setCustomText3 (std::string text) { customText3 = std::move (text); }

private:
    void updateVersionStrings();
    void updateFullName();

    std::int32_t code = 0;
    // 100 stands for 0.1.0.0. The default strings below spell this out by hand, since nothing
    // rebuilds them on construction; a new default here needs them changed too.
    int versionNumber = 100;
    int programVersion = 0;
    std::string programVersionString;
    int numParameters = 0;

    std::string name = "My Application";
    std::string displayName;
    std::string description = "My Application Description";
    std::string company = "My Company";
    std::string website = "https://www.example.com";
    std::string email = "info@example.com";
    std::array<std::string, 3> versionStrings { "0.1.0", "0.1.0.0", "0.1.0 2022.01" };
    // Has no architecture at its end until setName or a version setter first rebuilds it.
    std::string fullName = "My Application v0.1.0";
    std::string customText1;
    std::string customText2 = "0";
    std::string customText3 = "0.0.0";
};

// Adds channel counts to the descriptor, stereo in and out by default. The counts are stored as
// given, without a range check, and affect none of the derived strings.
class AudioApplicationDescriptor : public ApplicationDescriptor
{
public:
    int getNumInputChannels() const { return numInputChannels; }
    int getNumOutputChannels() const { return numOutputChannels; }

    void setNumInputChannels (int count) { numInputChannels = count; }
    void setNumOutputChannels (int count) { numOutputChannels = count; }

private:
    int numInputChannels = 2;
    int numOutputChannels = 2;
};

} // namespace Halden
