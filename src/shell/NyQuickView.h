#pragma once

#include "look/NyTimer.h"
#include "shell/NyDynamicInterface.h"
#include "widgets/boxes/NySettableLayout.h"

#include <QPointer>

// The hover panel: a 250-pixel-wide window to the left of its master widget
// that shows one detail widget, fading in and out.
class NyQuickView : public NySettableLayout
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 250;
    static constexpr int fadeIntervalMs = 10;
    static constexpr float fadeStep = 0.015f;

    explicit NyQuickView(QWidget* master);
    ~NyQuickView() override;

    void setMasterWidget(QWidget* master);
    void placeBesideMaster();

    float getOpacity() const { return opacity; }
    bool isFadingIn() const { return fadingIn; }
    NyTimer& getFadeTimer() { return fadeTimer; }

public Q_SLOTS:
    void onMasterMoveEvent();
    void onSettableLayoutUpdate(dynamicInterfaceOption option);
    void onUpdateOpacity();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> masterWidget;
    NyTimer fadeTimer;
    float opacity = 0;
    bool fadingIn = true;
};
