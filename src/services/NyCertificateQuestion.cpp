#include "services/NyCertificateQuestion.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"

NyCertificateQuestion::NyCertificateQuestion(NyServiceInterpreter* owner, const QString& serverName,
                                             const QString& print)
    : QObject(owner)
    , account(owner)
    , server(serverName)
    , fingerprint(print)
{
}

NySafeHtml NyCertificateQuestion::describe(const QString& server, const QString& fingerprint,
                                           const QDateTime& validFrom, const QDateTime& validTo)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString from = validFrom.isValid() ? validFrom.toUTC().toString(format) : tr("unknown");
    const QString to = validTo.isValid() ? validTo.toUTC().toString(format) : tr("unknown");
    // The server's name is the user's own, the rest the library's: all of
    // it is shown as plain text. The bytes of
    // the fingerprint are parted by spaces, where the line may wrap and where
    // no pair of characters reads as a smiley (":D").
    QString shown = fingerprint;
    shown.replace(QLatin1Char(':'), QLatin1Char(' '));
    return NyHtmlSanitizer::escape(
        tr("The certificate of the server %1 is not trusted. SHA-256 fingerprint: %2. Valid from %3 to %4. "
           "Trust this certificate for %1?")
            .arg(server, shown, from, to));
}

NySafeHtml NyCertificateQuestion::announce(const QString& server)
{
    return NyHtmlSanitizer::escape(
        tr("The server %1 asks you to trust its certificate: answer on the Home page.").arg(server));
}

void NyCertificateQuestion::onTrust(NyConfirmEvent&)
{
    NyLog::instance()->trace("NyCertificateQuestion - onTrust\n");
    if (account)
        account->TrustCertificate(server, fingerprint);
    deleteLater();
}

void NyCertificateQuestion::onRefuse(NyConfirmEvent&)
{
    NyLog::instance()->trace("NyCertificateQuestion - onRefuse\n");
    deleteLater();
}
