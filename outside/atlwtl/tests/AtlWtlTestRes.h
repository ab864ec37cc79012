// Resource ids of the template tests.
#pragma once

#define IDD_TEST_DIALOG 100
#define IDC_TEST_EDIT 1001
#define IDC_TEST_TREE 1002
#define IDS_TEST_HELLO 200
