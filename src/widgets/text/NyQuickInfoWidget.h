#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QVector>

class NyBulletPointWidget;
class NyLabelWidget;
class NyMessageWidget;
class NySafeHtml;

// A small information panel: a title plate, a message in a bubble beside a
// picture, and bullet points under it.
class NyQuickInfoWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyQuickInfoWidget(const QString& title, const NySafeHtml& text, QWidget* parent = nullptr,
                      const QString& picturePath = QString());

    void AddBullet(const NySafeHtml& text);

    NyLabelWidget* title;
    NyMessageWidget* message;
    // In the order added; the widgets are Qt children, the vector owns nothing.
    QVector<NyBulletPointWidget*> bullets;
};
