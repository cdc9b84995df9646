#pragma once

#include "core/NySingleton.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"

#include <QObject>
#include <QPointer>
#include <QVector>


// Creates the hover panel and its broker at start-up, keeps the list of
// panels and moves them when the windows they sit beside move.
class NyQuickViewController : public QObject, public NySingleton<NyQuickViewController>
{
    Q_OBJECT
public:
    ~NyQuickViewController() override;

    void create(QWidget* master);
    void clearView();
    void addQuickView(NyQuickView* view);
    void removeQuickView(NyQuickView* view);
    void hideOtherQuickViews(const QObject* except = nullptr);

    NyDynamicInterface* getDynamicInterface() const { return dynamicInterface.data(); }
    const QVector<NyQuickView*>& getQuickViews() const { return quickViews; }

    // The hover panel beside the main window; one content widget at a time.
    QPointer<NyQuickView> quickView;
    QPointer<NyDynamicInterface> dynamicInterface;

Q_SIGNALS:
    void viewMove();

public Q_SLOTS:
    void onUpdatePosition();

protected:
    // The master's window moving or changing size moves the panels with it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<NyQuickView*> quickViews;
    QPointer<QWidget> watchedWindow;
};
