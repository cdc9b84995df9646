#pragma once

#include "shell/rows/NyContactDelegate.h"
#include "shell/rows/NyContactModel.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QVector>

class NyContactItem;

// The list of people every page shows (account sections, search results,
// room members, the invitation picker, the About page): a list view of
// painted contact rows, as tall as its rows, with its model and delegate.
class NyContactView_widget : public NyViewWidget
{
    Q_OBJECT
public:
    explicit NyContactView_widget(QWidget* parent = nullptr);
    ~NyContactView_widget() override;

    const QVector<NyContactItem*>& contactItems() const { return model.contactItems(); }

    // The pages that own the list fill, clear and adjust it through its model.
    NyContactModel model;

private:
    // Goes before the model.
    NyContactDelegate delegate;
};
