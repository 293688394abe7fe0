// Replaced by the download list page.
