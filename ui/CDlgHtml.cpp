/*
 * Stores the page, title and text it is given, with a null pointer stored as an empty string.
 */
#include "ui/CDlgHtml.h"

#include "foundation/core/NotBuiltYet.h"

CDlgHtml::CDlgHtml(const char* page_, const char* title_, const char* text_)
    : page(page_ ? page_ : ""), title(title_ ? title_ : ""), text(text_ ? text_ : "")
{
}

INT_PTR CDlgHtml::DoModal(HWND)
{
    LogNotBuiltYet("CDlgHtml::DoModal (HTML message box)");
    return 0;
}
