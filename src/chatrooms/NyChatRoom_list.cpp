/*
 * Builds the list view, delegate and model of one server's room list only while the page is shown,
 * and keeps them only for that span. CreatePage builds all three and connects the model's
 * refreshHeight to onRefreshHeight, which keeps the view exactly as tall as its rows. DeletePage
 * takes them apart in order and sets the three pointers back to null.
 */
#include "chatrooms/NyChatRoom_list.h"

#include "chatrooms/NyChatRoom_delegate.h"
#include "chatrooms/NyChatRoom_model.h"
#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"

#include <QListView>

NyChatRoom_list::NyChatRoom_list(NyServiceInterpreter* serviceAccount, const QString& serverName)
    : server(serverName)
    , account(serviceAccount)
{
}

NyChatRoom_list::~NyChatRoom_list()
{
    // A page that is still shown is first reported to its host, then torn down by DeletePage,
    // which deletes and nulls the three objects, so the deletes below then find null pointers.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete delegate;
    delete model;
    delete view;
}

void NyChatRoom_list::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatRoom_list - CreatePage\n");
    view = new QListView;
    // The delegate has the view as its parent, which lets it watch the view's releases.
    delegate = new NyChatRoom_delegate(view);
    model = new NyChatRoom_model(account, server);
    connect(model, &NyChatRoom_model::refreshHeight, this, &NyChatRoom_list::onRefreshHeight);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setFrameStyle(0);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row of a list has the height of the list's view mode.
    view->setUniformItemSizes(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    view->setPalette(palette);
    view->viewport()->setAutoFillBackground(false);
    Q_EMIT addWidget(*view, 0, Qt::Alignment());
    view->viewport()->setAttribute(Qt::WA_Hover, true);
    // The height stays zero until the model's first refresh reports one, because the model emits
    // no height when it is created.
    view->setFixedHeight(0);
}

void NyChatRoom_list::DeletePage(NyPageList* next)
{
    // This is read before the base call, since only a page that was shown has objects to take
    // apart.
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyChatRoom_list - DeletePage\n");
    // Once cut off, the model can send no height to a list whose view is about to go.
    if (model)
        model->disconnect(this);
    // The view lets go of the model before either goes.
    if (view) {
        view->setItemDelegate(nullptr);
        view->setModel(nullptr);
    }
    delete delegate;
    delegate = nullptr;
    delete model;
    model = nullptr;
    delete view;
    view = nullptr;
}

void NyChatRoom_list::onRefreshHeight(uint height)
{
    // The height is the row count times the row height; for example, 5 rows in medium mode give 5
    // × 36 = 180. With no view the height is dropped.
    if (view)
        view->setFixedHeight(int(height));
}
