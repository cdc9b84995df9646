/*
 * Shows a QMovie that the label owns, started on each show and stopped on each hide; CacheAll
 * keeps decoded frames so restarts reuse them.
 */
#include "widgets/controls/NyAnimationWidget.h"

#include <QMovie>

NyAnimationWidget::NyAnimationWidget(const QString& picturePath, QWidget* parent)
    : QLabel(parent)
    , animation(new QMovie(picturePath, QByteArray(), this))
{
    setMovie(animation);
    animation->setCacheMode(QMovie::CacheAll);
}

void NyAnimationWidget::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    animation->start();
}

void NyAnimationWidget::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    animation->stop();
}
