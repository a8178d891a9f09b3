/*
 * Keeps a preset's identity, its values and its modified flag in step. Writes that go through the
 * two value setters here raise the flag when they change something, while the operations that
 * replace or rebase the whole state lower it as their last step on the flag. Authorship comes from
 * the identity source when a program is made by name or from a prototype, and plain copies keep
 * the author they had.
 */
#include "halden/core/programs/Program.h"

#include "halden/core/programs/IdentitySource.h"

#include <cmath>

namespace Halden
{
namespace
{
constexpr float placeholderValue = 0.5f;

// Not-a-number never equals itself, so a plain comparison would count storing it again as a
// change. This is true as soon as one of two numbers is not-a-number.
bool areUnordered (const Json& a, const Json& b)
{
    return a.is_number() && b.is_number() && std::isunordered (a.get<double>(), b.get<double>());
}
} // namespace

Program::Program (std::string programName, int numParameters, int programVersion)
    : ParametricComponent (numParameters, placeholderValue)
{
    identity.name = std::move (programName);
    identity.version = programVersion;
    adoptSignedInUser();
}

Program::Program (const Program& other) : ParametricComponent (other), ProgramInterface(), identity (other.identity) {}

Program& Program::operator= (const Program& other)
{
    if (this != &other)
    {
        ParametricComponent::operator= (other);
        identity = other.identity;
        modified = false;
    }

    return *this;
}

Program Program::createFromPrototype (std::string name, const Program& prototype)
{
    // The copy brings the prototype's author and defaults with it, so both are replaced below.
    // Bank, version, exchange id and favourite flag stay those of the prototype.
    Program program (prototype);
    program.setName (std::move (name));
    program.storeCurrentAsDefaults();
    program.adoptSignedInUser();
    return program;
}

std::unique_ptr<Program> Program::createWithBank (std::string bank, int version, const Program& program)
{
    auto copy = std::make_unique<Program> (program);
    copy->setBankAndVersion (std::move (bank), version);
    return copy;
}

// Unlike operator=, this matches values by name and keeps the program's own set of parameters and
// entries. The flag is lowered last because the setters used by the copying can raise it.
void Program::assignFrom (const Program& other)
{
    identity = other.identity;
    copyValuesFrom (other);
    modified = false;
}

void Program::copyValuesFrom (const Program& other)
{
    identity.userId = other.identity.userId;
    identity.userName = other.identity.userName;
    identity.exchangeId = other.identity.exchangeId;
    identity.favourite = other.identity.favourite;

    for (int index = 0; index < other.getNumParameters(); ++index)
        setParameterValue (other.getParameter (index).getName(), other.getParameterValue (index));

    for (const auto& [key, entry] : other.getMetadataMap())
        if (hasMetadata (key))
            setMetadataValue (key, entry.value);
}

void Program::setBankAndVersion (std::string bank, int version)
{
    identity.bank = std::move (bank);
    identity.version = version;
}

void Program::setParameterValue (int index, float value)
{
    // Writing 0.5 over 0.5 returns here, so an unmodified program stays unmodified.
    if (getParameterValue (index) == value)
        return;

    ParametricComponent::setParameterValue (index, value);
    modified = true;
}

void Program::setMetadataValue (std::string_view key, const Json& value)
{
    auto& entry = entryFor (key);

    if (entry.value == value || areUnordered (entry.value, value))
        return;

    entry.setValue (value);
    modified = true;
}

void Program::resetToDefaults (bool notify)
{
    // The flag goes down after the base call, so nothing that call does to the values can leave it
    // raised.
    ParametricComponent::resetToDefaults (notify);
    modified = false;
}

void Program::storeCurrentAsDefaults()
{
    ParametricComponent::storeCurrentAsDefaults();
    modified = false;
}

void Program::adoptSignedInUser()
{
    auto user = getSignedInUser();
    identity.userId = std::move (user.userId);
    identity.userName = std::move (user.userName);
}

} // namespace Halden
