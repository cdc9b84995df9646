#pragma once

#include <QLineEdit>

// The plain line edit of the search field.
class NyLineEdit_widget : public QLineEdit
{
    Q_OBJECT
public:
    explicit NyLineEdit_widget(QWidget* parent = nullptr);
};
