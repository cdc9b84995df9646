#pragma once

#include "conversations/messages/NyConversationModel.h"
#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyViewWidget.h"

class NyConversation;

// The message list of one conversation: a list view as tall as its rows,
// with its own model and delegate. A conversation page makes one each time
// it is shown and drops it when it is taken down.
class NyConversationView_widget : public NyViewWidget
{
    Q_OBJECT
public:
    explicit NyConversationView_widget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConversationView_widget() override;

    NyConversationModel* conversationModel() { return &model; }

    // As tall as the rows, but as narrow as the page wants: the rows are
    // measured again for whatever width the view gets.
    QSize minimumSizeHint() const override;

private:
    // Destroyed in the reverse order: the delegate, then the model.
    NyConversationModel model;
    NyBaseDelegate delegate;
};
