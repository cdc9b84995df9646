#pragma once

#include "core/NySafeHtml.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class NyConfirmEvent;
class NyServiceInterpreter;

// A server certificate that nobody vouches for, waiting for the user's
// answer on its confirm record: "Trust" pins that certificate for that
// server and connects the account again, "No" leaves it refused. A record
// closed or cleared without an answer trusts nothing.
class NyCertificateQuestion : public QObject
{
    Q_OBJECT
public:
    NyCertificateQuestion(NyServiceInterpreter* account, const QString& server, const QString& fingerprint);

    // What the record says: the server, the fingerprint and the validity.
    static NySafeHtml describe(const QString& server, const QString& fingerprint, const QDateTime& validFrom,
                            const QDateTime& validTo);
    // What the toast says: which server asks, and that the answer is given
    // on the Home page.
    static NySafeHtml announce(const QString& server);

    const QString& getServer() const { return server; }

public Q_SLOTS:
    void onTrust(NyConfirmEvent& event);
    void onRefuse(NyConfirmEvent& event);

private:
    QPointer<NyServiceInterpreter> account;
    QString server;
    QString fingerprint;
};
