#pragma once

#include <QSplitterHandle>

// A splitter handle that is never seen: it still drags its splitter.
class NySplitterHandleWidget : public QSplitterHandle
{
    Q_OBJECT
public:
    NySplitterHandleWidget(Qt::Orientation orientation, QSplitter* splitter);

protected:
    void paintEvent(QPaintEvent* event) override;
};
