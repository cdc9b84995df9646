#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

class NyButtonWidget;
class NyLabelWidget;
class NyPictureWidget;
class QHBoxLayout;

// The wide header card that shows one person: a framed photo at the left, a
// status line (a text and a status ball) and a second line under it, a
// close button "x" while the pointer is over the card, and three looks:
// normal, pressed and hovered. Every size follows the card's height, which
// stays between 55 and 80 pixels. This card paints nothing itself; the
// cards bound to a user paint the name plate.
class NyBaseContactWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    // The title is not shown by the card.
    NyBaseContactWidget(QWidget* parent, const QString& title, const QString& picturePath);
    ~NyBaseContactWidget() override;

    void setCloseButtonDisabled(bool disabled);
    void setInteractive(bool on);
    void resizePicture();

    virtual void updateStatusBall();
    virtual void updateSubtitleVisibility();
    virtual void updateLayoutMetrics();

    // 0 normal, 1 pressed, 2 hover.
    int state = 0;
    NyPictureWidget* photo;
    // Exists only while the pointer is over the card and the button is enabled.
    NyButtonWidget* closeButton = nullptr;
    bool closeButtonDisabled = true;
    QHBoxLayout* firstLine;
    QHBoxLayout* secondLine;
    NyLabelWidget* titleLabel;
    NyLabelWidget* subtitleLabel;
    NyPictureWidget* statusBall;
    bool interactive = true;
    bool hovered = false;

Q_SIGNALS:
    void backClick();
    void closeClick();
    void widgetEntered();
    void widgetLeft();

public Q_SLOTS:
    void onPictureUpdate(const QString& path);
    void onCloseClick();
    void onUpdateGraphic();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Side of the status ball at the current height.
    int ballSide() const;
    void placeCloseButton();

private:
    static void setLeadingSpacing(QBoxLayout* line, int size);
};
