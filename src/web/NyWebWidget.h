#pragma once

#include "widgets/boxes/NyFrameWidget.h"

#include <QUrl>

class NySettableColumnWidget;
class NyWebBar_widget;
class QWebEngineView;

// The page of the "Web" module: a framed browser with "< Back", "Next >" and
// the loading progress over the view. It loads its start address the first
// time it is shown, so a profile that never shows it never starts the engine.
class NyWebWidget : public NyFrameWidget
{
    Q_OBJECT
public:
    explicit NyWebWidget(QWidget* parent = nullptr, const QUrl& startAddress = QUrl());
    ~NyWebWidget() override;

    NySettableColumnWidget* column;
    NyWebBar_widget* bar;
    QWebEngineView* view;

    QUrl getStartAddress() const { return startAddress; }

public Q_SLOTS:
    void onBackClick();
    void onNextClick();
    void onLoadProgress(int percent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUrl startAddress;
    bool started = false;
};
