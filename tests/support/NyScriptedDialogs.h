#pragma once

#include "settings/NyDialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The dialog layer of the tests: while it lives it answers every dialog the
// program opens with the next scripted answer (a cancel when none is left)
// and writes down what was asked and every message shown.
class NyScriptedDialogs : public NyDialogs
{
public:
    struct FileRequest {
        QString caption;
        QString folder;
        QString filter;
    };

    NyScriptedDialogs() { NyDialogs::install(this); }
    ~NyScriptedDialogs() override { NyDialogs::install(nullptr); }

    QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        fileRequests.append({ caption, folder, filter });
        return files.isEmpty() ? QString() : files.takeFirst();
    }

    QColor getColor(const QColor& initial) override
    {
        colorRequests.append(initial);
        return colors.isEmpty() ? QColor() : colors.takeFirst();
    }

    QFont getFont(bool* ok, const QFont& initial) override
    {
        fontRequests.append(initial);
        const bool answered = !fonts.isEmpty();
        if (ok)
            *ok = answered;
        return answered ? fonts.takeFirst() : initial;
    }

    void showMessage(const QString& title, const QString& text) override
    {
        messages.append(title + QStringLiteral(": ") + text);
    }

    // Answers, taken from the front.
    QStringList files;
    QList<QColor> colors;
    QList<QFont> fonts;
    // What the program asked and said.
    QList<FileRequest> fileRequests;
    QList<QColor> colorRequests;
    QList<QFont> fontRequests;
    QStringList messages;
};
