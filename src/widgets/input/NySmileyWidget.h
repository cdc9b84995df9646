#pragma once

#include "widgets/boxes/NySettableDynamicWidget.h"

#include <QString>
#include <QVector>

class NyButtonWidget;

// The smiley panel above the message edit: one button per smiley picture,
// flowing in wrapping rows, and an "x" at the top right that closes it.
// A click on a smiley announces its canonical text code.
class NySmileyWidget : public NySettableDynamicWidget
{
    Q_OBJECT
public:
    explicit NySmileyWidget(QWidget* parent = nullptr);
    ~NySmileyWidget() override;

    const QVector<NyButtonWidget*>& buttons() const { return smileyButtons; }
    NyButtonWidget* closeButtonWidget() const { return closeButton; }

Q_SIGNALS:
    void smileyUpdate(QString code);
    void smileyClose();

public Q_SLOTS:
    void onSmileyClick(NyButtonWidget& button);
    void onSmileyClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Children of the panel: they go with it.
    QVector<NyButtonWidget*> smileyButtons;
    NyButtonWidget* closeButton = nullptr;
};
