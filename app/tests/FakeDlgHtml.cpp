/*
 * Replaces the HTML box's modal loop: showing one counts the call, overwrites the shared record
 * with its page, title and text, and returns the preset answer.
 */
#include "app/tests/FakeDlgHtml.h"

#include "ui/CDlgHtml.h"

FakeDlgHtmlRecord& FakeDlgHtml()
{
    static FakeDlgHtmlRecord record;
    return record;
}

CDlgHtml::CDlgHtml(const char* page_, const char* title_, const char* text_)
    : page(page_ ? page_ : ""), title(title_ ? title_ : ""), text(text_ ? text_ : "")
{
}

INT_PTR CDlgHtml::DoModal(HWND)
{
    FakeDlgHtmlRecord& record = FakeDlgHtml();
    ++record.shown;
    record.page = page;
    record.title = title;
    record.text = text;
    return record.answer;
}
