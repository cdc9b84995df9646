#pragma once

#include <QSplitter>

// A splitter whose handles paint nothing, so panes seem to touch.
class NySplitterWidget : public QSplitter
{
    Q_OBJECT
public:
    NySplitterWidget(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};
