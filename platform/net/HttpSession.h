#pragma once

#include "DownloadFile.h"

#include <QString>

#include <functional>
#include <memory>

// Downloads one after another over one handle of the network library, so a
// server that keeps its connection open is not dialled again for every
// request. The rules are DownloadFile's: https, plain http only to a
// loopback host, redirects to https only, certificates and host names
// checked. The body is handed over as it arrives, not put in a file.
namespace cv::net {

class HttpSession {
public:
    // Takes the next bytes of the body; false stops the transfer.
    using Receiver = std::function<bool(const char* data, qint64 size)>;

    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // One GET. ok only when the whole body (no more than options.maxBytes)
    // went to receive under a success status; receive may have taken part
    // of it before a failure.
    DownloadResult Get(const QString& url, const Receiver& receive, const DownloadOptions& options = {});

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace cv::net
