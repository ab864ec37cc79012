/*
 * Answers that the setting is absent, leaving each request to the user.
 */
#include "im/ImSettings.h"

int ReadAutoAddFriendSetting()
{
    return -1;
}
