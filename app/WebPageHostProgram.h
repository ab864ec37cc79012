// The web-page window's browser in the program: the shell opens the address.
#pragma once

#include "ui/WebPages.h"

class WebPageHostProgram : public WebPageHost {
public:
    void OpenInBrowser(const std::string& address) override;
};
