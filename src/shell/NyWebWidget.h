#pragma once

#include <QWidget>

// The "Web" module page of a profile.
class NyWebWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NyWebWidget(QWidget* parent = nullptr);
};
