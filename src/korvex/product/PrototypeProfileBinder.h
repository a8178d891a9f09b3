#pragma once

#include "halden/core/ApplicationDescriptor.h"
#include "halden/core/programs/ProgramBank.h"

/** The application that the bank documents of artist packs name as theirs. */
class TracerApplicationDescriptor : public Halden::ApplicationDescriptor
{
public:
    TracerApplicationDescriptor();
};

/** What a reader of profiles needs: their descriptor, their prototype, and a bank "Default" that holds a copy of it. */
class PrototypeProfileBinder
{
public:
    PrototypeProfileBinder();
    virtual ~PrototypeProfileBinder() = default;

    const TracerApplicationDescriptor& getProfileDescriptor() const { return descriptor; }
    const Halden::Program& getProfilePrototype() const { return prototype; }

    Halden::ProgramBank& getDefaultBank() { return bank; }
    const Halden::ProgramBank& getDefaultBank() const { return bank; }

private:
    TracerApplicationDescriptor descriptor;
    Halden::Program prototype;
    Halden::ProgramBank bank;
};
