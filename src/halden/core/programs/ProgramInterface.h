#pragma once

#include <string>

namespace Halden
{

/** The face that a program shows to the exchange: who made it, and which item it is there. */
class ProgramInterface
{
public:
    virtual ~ProgramInterface() = default;

    virtual std::string getUserId() const = 0;
    virtual void setUserId (const std::string& id) = 0;

    virtual std::string getUserName() const = 0;
    virtual void setUserName (const std::string& name) = 0;

    virtual std::string getExchangeId() const = 0;
    virtual void setExchangeId (const std::string& id) = 0;
};

} // namespace Halden
