#pragma once

#include <QLabel>

class QMovie;

// A label that plays an animated picture only while it is visible, from the
// first frame each time it is shown.
class NyAnimationWidget : public QLabel
{
    Q_OBJECT
public:
    explicit NyAnimationWidget(const QString& picturePath, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QMovie* animation;
};
