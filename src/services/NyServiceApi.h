#pragma once

#include <QObject>

// What the account services expect of the messaging library's api object,
// which lives in the library thread. The protocol managers talk to it only
// through queued signals; the concrete object declares every other slot and
// result signal they connect to.
class NyServiceApi : public QObject
{
    Q_OBJECT
public:
    NyServiceApi();
    ~NyServiceApi() override;

    // Starts the messaging library; runs in the library thread.
    virtual void init() = 0;

private Q_SLOTS:
    virtual void onDeleteAccount(uint id) = 0;
    virtual void onConnectAccount(uint id) = 0;
};
