/*
 * Does nothing, so HasInit and HasStop stay false after Load.
 */
#include "foundation/data/Updater.h"

void Updater::Load(const std::string&) {}

void Updater::CallInit() {}

void Updater::CallStop() {}
