/*
 * Logs that action models are not built and returns null.
 */
#include "behavior/ActionModel.h"

#include "foundation/core/NotBuiltYet.h"

ActionModel* ActionModel::Create()
{
    LogNotBuiltYet("ActionModel (action models)");
    return nullptr;
}
