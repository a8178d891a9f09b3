#pragma once

#include <map>
#include <string>

namespace Halden
{

/** A two-way look-up between the parameter indices and entry keys of one component and those of another.

    Filled once, and then safe to read from any thread; look-ups by index never allocate. Each direction keeps the
    first binding of a key. The getters without a fallback throw `std::out_of_range` for what is not bound.
*/
class ParameterBinder
{
public:
    virtual ~ParameterBinder() = default;

    void bindIndices (int source, int target);
    void unbindIndices (int source, int target);
    int getNumIndexBindings() const { return static_cast<int> (targetByIndex.size()); }

    virtual bool isSourceIndexBound (int source) const { return targetByIndex.contains (source); }
    virtual bool isTargetIndexBound (int target) const { return sourceByIndex.contains (target); }
    int getTargetIndex (int source) const { return targetByIndex.at (source); }
    int getSourceIndex (int target) const { return sourceByIndex.at (target); }
    int getTargetIndexOr (int source, int fallback) const;
    int getSourceIndexOr (int target, int fallback) const;

    void bindNames (const std::string& source, const std::string& target);
    void unbindNames (const std::string& source, const std::string& target);
    int getNumNameBindings() const { return static_cast<int> (targetByName.size()); }

    virtual bool isSourceNameBound (const std::string& source) const { return targetByName.contains (source); }
    virtual bool isTargetNameBound (const std::string& target) const { return sourceByName.contains (target); }
    const std::string& getTargetName (const std::string& source) const { return targetByName.at (source); }
    const std::string& getSourceName (const std::string& target) const { return sourceByName.at (target); }
    std::string getTargetNameOr (const std::string& source, const std::string& fallback) const;
    std::string getSourceNameOr (const std::string& target, const std::string& fallback) const;

private:
    std::map<int, int> targetByIndex;
    std::map<int, int> sourceByIndex;
    std::map<std::string, std::string> targetByName;
    std::map<std::string, std::string> sourceByName;
};

} // namespace Halden
