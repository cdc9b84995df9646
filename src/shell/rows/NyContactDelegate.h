#pragma once

#include "widgets/listmodel/NyBaseDelegate.h"

// The delegate of contact lists: the base delegate's painting and mouse
// forwarding. A row's size is its height alone: the rows span the view's
// width, and the list view asks every row for its size at each layout, which
// for a roster of thousands must cost next to nothing.
class NyContactDelegate : public NyBaseDelegate
{
    Q_OBJECT
public:
    explicit NyContactDelegate(QObject* parent = nullptr);
    ~NyContactDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
