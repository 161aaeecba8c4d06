#pragma once

#include "HttpGet.h"
#include "UpdateFile.h"

#include <QString>

#include <functional>

// Fetching the update and news file, with the copy kept from the last
// successful fetch for when the server cannot be reached. The copy lives in
// the user's cache folder, never beside the program.
namespace sx {

struct UpdateRefresh {
    QString status; // the status-bar text after the fetch
    bool hasFile = false; // false: nothing to show
    UpdateFile file;
};

using HttpFetch = std::function<HttpResult(const QString& url)>;
using StatusSink = std::function<void(const QString& status)>;

// $XDG_CACHE_HOME/stirpexlite
QString UpdateCacheFolder();
// The kept copy's name: the address's last segment, "stirpexlite.inf" when
// that is no plain file name.
QString KeptCopyName(const QString& url);

// Fetches the file (fetch defaults to HttpGet) and falls back on the kept
// copy; showStatus sees "Connecting to: " + url before the fetch and "" after.
UpdateRefresh RefreshUpdateFile(
    const QString& url, const QString& cacheFolder, const HttpFetch& fetch = {}, const StatusSink& showStatus = {});

} // namespace sx
