// The user's IM settings kept outside the program's data.
#pragma once

// "autoaddfriend" under Software\felbix (HKEY_LOCAL_MACHINE) as the user set it: -1 when the value
// does not exist (the user decides each buddy request), 1 when it reads true, 0 otherwise. Natively
// there is no registry: -1.
int ReadAutoAddFriendSetting();
