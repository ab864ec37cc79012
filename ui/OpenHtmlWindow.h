// The generic HTML window (CWinHtml) as the skin's "page" button opens it: a new window on the
// frame page of "ui.zip" with the content in it, shown, owned by the program's hidden window; it
// deletes itself when closed.
#pragma once

#include <string>

void OpenHtmlWindow(const std::string& framePage, const std::string& content);
