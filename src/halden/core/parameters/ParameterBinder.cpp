#include "halden/core/parameters/ParameterBinder.h"

namespace Halden
{

void ParameterBinder::bindIndices (int source, int target)
{
    targetByIndex.emplace (source, target);
    sourceByIndex.emplace (target, source);
}

void ParameterBinder::unbindIndices (int source, int target)
{
    targetByIndex.erase (source);
    sourceByIndex.erase (target);
}

int ParameterBinder::getTargetIndexOr (int source, int fallback) const
{
    return isSourceIndexBound (source) ? getTargetIndex (source) : fallback;
}

int ParameterBinder::getSourceIndexOr (int target, int fallback) const
{
    return isTargetIndexBound (target) ? getSourceIndex (target) : fallback;
}

void ParameterBinder::bindNames (const std::string& source, const std::string& target)
{
    targetByName.emplace (source, target);
    sourceByName.emplace (target, source);
}

void ParameterBinder::unbindNames (const std::string& source, const std::string& target)
{
    targetByName.erase (source);
    sourceByName.erase (target);
}

std::string ParameterBinder::getTargetNameOr (const std::string& source, const std::string& fallback) const
{
    return isSourceNameBound (source) ? getTargetName (source) : fallback;
}

std::string ParameterBinder::getSourceNameOr (const std::string& target, const std::string& fallback) const
{
    return isTargetNameBound (target) ? getSourceName (target) : fallback;
}

} // namespace Halden
