#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

typedef struct _PurpleCertificate PurpleCertificate;

// The server certificates that the library could not verify, kept in the
// library thread until the user says whether to trust them. The library's
// question is declined at once; the certificate it was about is copied here
// first, so that the user can be shown its fingerprint and validity and, on
// "Trust", have exactly that certificate pinned for that server in the
// library's trusted-peer store. Nothing is pinned without that answer.
class NyPurpleCertificates
{
public:
    struct Seen
    {
        PurpleCertificate* certificate = nullptr;
        // SHA-256, as upper-case hexadecimal pairs joined by ':'.
        QString fingerprint;
        QDateTime validFrom;
        QDateTime validTo;
    };

    NyPurpleCertificates() = default;
    ~NyPurpleCertificates();
    NyPurpleCertificates(const NyPurpleCertificates&) = delete;
    NyPurpleCertificates& operator=(const NyPurpleCertificates&) = delete;

    // Takes a copy of the certificate that the library's "SSL Certificate
    // Verification" question is about, from that question's user data. The
    // data is only read once it is recognised as the library's own.
    void capture(void* questionData);
    // The certificate captured for the host by the attempt that just failed,
    // now offered to the user; null when the attempt asked nothing.
    const Seen* offer(const QString& host);
    // Pins the certificate offered for the host when it still has that
    // fingerprint; false when there is none or it has changed since.
    bool trust(const QString& host, const QString& fingerprint);
    // Frees every copy; the library's certificate code must still run.
    void clear();

    static QString fingerprintText(const unsigned char* data, int length);

private:
    static void release(Seen& seen);

    // Captured during an attempt, waiting for that attempt's failure report.
    QHash<QString, Seen> fresh;
    // Shown to the user, waiting for an answer.
    QHash<QString, Seen> offered;
};
