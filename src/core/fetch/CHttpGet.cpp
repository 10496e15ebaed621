/*
 * Builds a request's header lines and owns its cancel signal. Cancel sets an atomic flag and
 * writes once to an eventfd that the transfer can wait on beside its sockets. The destructor
 * cancels and joins a worker still running before it closes that descriptor.
 */
#include "core/fetch/CHttpGet.h"

#include "LexoVersion.h"

#include <sys/eventfd.h>
#include <unistd.h>

QString CHttpGet::OwnUserAgent() {
    return QStringLiteral("linux:lexo-workbench:%1 (keyword research workbench)").arg(QLatin1String(LEXO_VERSION));
}

QString CHttpGet::RequestHeaders(QStringView kind) {
    return QStringLiteral("Accept: */*\r\nUser-Agent: %1\r\n")
        .arg(kind.contains(kOwnAgentFlag) ? OwnUserAgent() : kUserAgent.toString());
}

CHttpGet::CHttpGet()
    : m_strHeaders(RequestHeaders({})),
      m_dwFlags(HttpOpenFlags::INTERNET_FLAG_RELOAD | HttpOpenFlags::INTERNET_FLAG_EXISTING_CONNECT |
                HttpOpenFlags::INTERNET_FLAG_NO_AUTO_REDIRECT),
      m_nCancelFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CHttpGet::~CHttpGet() {
    // The owner joins the worker first; this only guards against a missed join.
    if (m_WorkerThread.joinable()) {
        Cancel();
        m_WorkerThread.join();
    }
    if (m_nCancelFd >= 0)
        close(m_nCancelFd);
}

void CHttpGet::Cancel() {
    // Only the first call writes to the eventfd, because exchange returns true for every later
    // one; a failed eventfd (descriptor below zero) leaves just the flag.
    if (m_bCancel.exchange(true, std::memory_order_acq_rel))
        return;
    if (m_nCancelFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_nCancelFd, &one, sizeof one);
    }
}
