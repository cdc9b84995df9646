/*
 * Keeps the peer certificate from the library's certificate question so the user can inspect it,
 * and pins it under its host in the "tls_peers" pool if the user trusts the fingerprint shown.
 * capture stores the latest certificate per host in fresh; offer moves it to offered and returns
 * it for display. trust succeeds only for an offered host whose fingerprint matches. Each Seen
 * owns a certificate copy, which is destroyed when replaced, trusted or cleared.
 */
#include "bridge/NyPurpleCertificates.h"

#include "core/NyLog.h"

#include <certificate.h>

namespace {

// The verification request behind the library's certificate question. The
// library hands a small context whose first member is the request (older
// builds handed the request itself); either is recognised by the request's
// verifier being the library's own "tls_cached" one, and anything else is
// left alone.
PurpleCertificateVerificationRequest* verificationRequest(void* data)
{
    // Without the "tls_cached" verifier nothing is recognised.
    PurpleCertificateVerifier* cached = purple_certificate_find_verifier("x509", "tls_cached");
    if (!data || !cached)
        return nullptr;
    auto* direct = static_cast<PurpleCertificateVerificationRequest*>(data);
    if (direct->verifier == cached)
        return direct;
    // Otherwise the data's first pointer is read as the request.
    auto* inner = *static_cast<PurpleCertificateVerificationRequest**>(data);
    if (inner && inner->verifier == cached)
        return inner;
    return nullptr;
}

}

NyPurpleCertificates::~NyPurpleCertificates()
{
    clear();
}

void NyPurpleCertificates::release(Seen& seen)
{
    if (seen.certificate)
        purple_certificate_destroy(seen.certificate);
    seen.certificate = nullptr;
}

void NyPurpleCertificates::clear()
{
    for (Seen& seen : fresh)
        release(seen);
    for (Seen& seen : offered)
        release(seen);
    fresh.clear();
    offered.clear();
}

// Upper-case hex pairs joined by colons: bytes 0x0a, 0xff give "0A:FF".
QString NyPurpleCertificates::fingerprintText(const unsigned char* data, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        if (i)
            text += QLatin1Char(':');
        text += QStringLiteral("%1").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

void NyPurpleCertificates::capture(void* questionData)
{
    PurpleCertificateVerificationRequest* request = verificationRequest(questionData);
    if (!request || !request->subject_name || !request->cert_chain || !request->cert_chain->data) {
        NyLog::instance()->trace("NyPurpleCertificates - capture: not the library's certificate question\n");
        return;
    }
    auto* peer = static_cast<PurpleCertificate*>(request->cert_chain->data);
    GByteArray* digest = purple_certificate_get_fingerprint_sha256(peer, FALSE);
    if (!digest)
        return;
    Seen seen;
    seen.fingerprint = fingerprintText(digest->data, int(digest->len));
    g_byte_array_free(digest, TRUE);
    time_t activation = 0;
    time_t expiration = 0;
    // When no times are available, both dates stay invalid.
    if (purple_certificate_get_times(peer, &activation, &expiration)) {
        seen.validFrom = QDateTime::fromSecsSinceEpoch(qint64(activation));
        seen.validTo = QDateTime::fromSecsSinceEpoch(qint64(expiration));
    }
    // This copy belongs to the Seen and is freed through release.
    seen.certificate = purple_certificate_copy(peer);
    const QString host = QString::fromUtf8(request->subject_name);
    // A newer question for the same host replaces the earlier capture and frees its certificate.
    auto previous = fresh.find(host);
    if (previous != fresh.end()) {
        release(*previous);
        fresh.erase(previous);
    }
    fresh.insert(host, seen);
    NyLog::instance()->trace("NyPurpleCertificates - capture: certificate of %s kept for the user\n",
                             request->subject_name);
}

const NyPurpleCertificates::Seen* NyPurpleCertificates::offer(const QString& host)
{
    auto captured = fresh.find(host);
    if (captured == fresh.end())
        return nullptr;
    auto previous = offered.find(host);
    if (previous != offered.end()) {
        release(*previous);
        offered.erase(previous);
    }
    // The copy takes over the certificate pointer, so fresh is erased without release. The
    // returned pointer lasts only until offered changes.
    auto shown = offered.insert(host, *captured);
    fresh.erase(captured);
    return &shown.value();
}

bool NyPurpleCertificates::trust(const QString& host, const QString& fingerprint)
{
    auto shown = offered.find(host);
    // An empty fingerprint is refused even when it matches.
    if (shown == offered.end() || shown->fingerprint != fingerprint || fingerprint.isEmpty()) {
        NyLog::instance()->trace("NyPurpleCertificates - trust: no such certificate offered\n");
        return false;
    }
    PurpleCertificatePool* peers = purple_certificate_find_pool("x509", "tls_peers");
    const QByteArray id = host.toUtf8();
    // False when the pool is missing or the store fails.
    const bool stored = peers && purple_certificate_pool_store(peers, id.constData(), shown->certificate);
    NyLog::instance()->trace("NyPurpleCertificates - trust: certificate of %s %s\n", id.constData(),
                             stored ? "pinned" : "could not be stored");
    // The offer is used up either way; trusting again needs a new capture and offer.
    release(*shown);
    offered.erase(shown);
    return stored;
}
