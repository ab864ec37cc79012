// Where the web-page window sends an address of the web: the user's own browser, through the
// shell. The program installs its answer; tests install a recording one, so no test starts a
// browser. Without one, the address is not opened (a log line says so).
#pragma once

#include <string>

class WebPageHost {
public:
    virtual ~WebPageHost() = default;
    // Opens an http or https address in the user's browser.
    virtual void OpenInBrowser(const std::string& address) = 0;
};

// Installs the host (null removes it); the caller keeps it alive while installed.
void SetWebPageHost(WebPageHost* host);
WebPageHost* GetWebPageHost();
