#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QSize>
#include <QString>

class NyButtonWidget;
class NyPictureWidget;
class NyTextWidget;

// A one-line question shown inside a list row in place of the row's own
// line: an optional picture, the question and the buttons "Yes" and "No".
// It reports 0 for the first button and 1 for the second to its receiver.
class NyConfirmItemList : public NyPageList
{
    Q_OBJECT
public:
    // slotText as for NyConfirmList; empty means "1onConfirmItemClicked(unsigned int)".
    NyConfirmItemList(QObject* receiver, const QString& slotText, const QString& question, const QString& iconPath);
    ~NyConfirmItemList() override;

    // The widgets of the current showing; null while the page is not shown.
    // Owners may change the texts while the page is shown.
    QPointer<NyTextWidget> questionText;
    QPointer<NyButtonWidget> yesButton;
    QPointer<NyButtonWidget> noButton;
    QString question;
    QString iconPath;
    // 0 by 0 shows the picture at its own size.
    QSize pictureSize = QSize(0, 0);
    QPointer<NyPictureWidget> picture;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onButtonClicked(NyButtonWidget& button);
    void onEntered();
    void onLeft();

Q_SIGNALS:
    void confirmItemClicked(uint answer);
};
