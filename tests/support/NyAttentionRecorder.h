#pragma once

#include "shell/NyWindowAttention.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

// Stands in for the window system's attention calls while it lives and
// records each one: which window, and for how long an alert was asked.
class NyAttentionRecorder : public NyWindowAttention
{
public:
    struct Call
    {
        QPointer<QWidget> window;
        int milliseconds;
    };

    NyAttentionRecorder() { NyWindowAttention::install(this); }
    ~NyAttentionRecorder() override { NyWindowAttention::install(nullptr); }

    void activate(QWidget* window) override { activations.append({ window, -1 }); }
    void alert(QWidget* window, int milliseconds) override { alerts.append({ window, milliseconds }); }
    void clear()
    {
        activations.clear();
        alerts.clear();
    }

    QVector<Call> activations;
    QVector<Call> alerts;
};
