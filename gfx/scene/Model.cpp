/*
 * Gives models without a loading kind a load that fails.
 */
#include "gfx/scene/Model.h"

bool Model::Load(const std::string&, const std::string&, ZipFileSystem*)
{
    return false;
}
