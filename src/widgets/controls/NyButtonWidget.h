#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

#include <QColor>
#include <QPointer>
#include <QTimer>

class NyContextualView;
class NyPageList;
class NyPictureWidget;
class NyTextWidget;

// The push button of the whole program: an optional picture and an optional
// text on a painted gradient, with a pressed look and a hover highlight. It
// acts on the release, wherever the mouse is then. A pop-up page set by the
// owner opens above the button on a click; a guard time swallows clicks for
// that long after each click.
class NyButtonWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    // Either text may be empty.
    NyButtonWidget(const QString& text, QWidget* parent = nullptr, const QString& picturePath = QString());
    ~NyButtonWidget() override;

    // Ignored on a button built without text.
    void setText(const QString& text);

    // The label, or null on a button built without text.
    NyTextWidget* textWidget = nullptr;
    QColor pressedColor = Qt::white;
    // Opaque black: the label follows the style's foreground colour.
    QColor releasedColor = QColor(0, 0, 0);
    bool hover = false;
    NyPictureWidget* pictureWidget = nullptr;
    // Set by owners right after construction.
    bool rectangular = false;
    bool pressed = false;
    QPointer<NyPageList> popupPage;
    QPointer<NyContextualView> popupView;
    QTimer guardTimer;
    int guardTime = 0;
    bool guardActive = false;

Q_SIGNALS:
    void buttonClicked(NyButtonWidget& button);

public Q_SLOTS:
    void onTextUpdated();
    void onViewHidden(NyContextualView& view);
    void onTimeout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openPopup();
};
