#pragma once

#include <QThread>

// What the account services expect of the thread that runs the messaging
// library: it can be started and tells whether its loop runs.
class NyThreadApi : public QThread
{
    Q_OBJECT
public:
    NyThreadApi();
    ~NyThreadApi() override;

    virtual bool isLoopRunning() = 0;

protected:
    void run() override;
};
