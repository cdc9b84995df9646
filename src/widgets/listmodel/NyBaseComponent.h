#pragma once

#include <QObject>

class NyBaseItem;

// A part of a list row that draws itself into a rectangle of the row and
// asks the row to repaint when it changes. It lives as a member of its row;
// a component drawn outside a list has no owner.
class NyBaseComponent : public QObject
{
    Q_OBJECT
public:
    explicit NyBaseComponent(NyBaseItem* owner);
    ~NyBaseComponent() override;

    NyBaseItem* owner;
};
