#pragma once

#include <QString>

#include <optional>

namespace quillora::site {

struct Account {
    QString name;
    QString points; // empty when the page shows none
};

// What the answer to "/my" says about the login.
struct ProbeAnswer {
    bool loggedIn = false;          // the page is the member's own
    std::optional<Account> account; // empty when the name link is missing
};

ProbeAnswer readProbeAnswer(const QString& page);

// Reads the member from a page the login browser completed: its visible text must hold the
// log-out word and its markup (as the browser serialises it) the name link to the member's
// personal space. Empty optional otherwise.
std::optional<Account> readBrowserAccount(const QString& documentText, const QString& documentHtml,
                                          const QString& personalSpace);

} // namespace quillora::site
