#pragma once

#include "shell/NyEventWidget.h"
#include "widgets/text/NyBubbleWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QStringList>

// Records the text of every toast the program shows while it lives, in
// order. Toasts close on their own after a few seconds, so counting the live
// ones would miss a toast that came and went between two checks.
class NyToastRecorder : public QObject
{
public:
    NyToastRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~NyToastRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* toast = qobject_cast<NyEventWidget*>(watched))
                if (!seen.contains(toast)) {
                    seen.insert(toast);
                    texts.append(toast->bubble->fullText().html());
                }
        return false;
    }

private:
    QSet<NyEventWidget*> seen;
};
