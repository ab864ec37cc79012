/*
 * Gives the updater empty bodies: its calls return without effect.
 */
#include "foundation/Updater.h"

void Updater::Load(const std::string&)
{
}

void Updater::CallInit()
{
}

void Updater::CallStop()
{
}
