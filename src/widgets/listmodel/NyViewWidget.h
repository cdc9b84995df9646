#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QTimer>

class NyBaseModel;
class QAbstractItemDelegate;

// A frameless, transparent list view without scroll bars, always as tall as
// its rows, so that it sits in an outer scrolling list like any widget.
class NyViewWidget : public QListView
{
    Q_OBJECT
public:
    explicit NyViewWidget(QWidget* parent = nullptr);
    ~NyViewWidget() override;

    void setModelDelegate(NyBaseModel* model, QAbstractItemDelegate* delegate);
    // The model's total height changed: the enclosing layouts read the size again.
    virtual void setContentHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    NyBaseModel* baseModel = nullptr;
    QAbstractItemDelegate* baseDelegate = nullptr;
    // Time since the model was last given the width; not started before the first push.
    QElapsedTimer lastWidthPush;
    QTimer widthTimer;

public Q_SLOTS:
    void onResizeModel();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pushWidth();
};
