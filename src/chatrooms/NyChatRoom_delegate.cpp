/*
 * Item delegate for a room list model. sizeHint takes its height from the model's view mode, and
 * paint draws each row in one of three layouts from the row's NyChatRoom_data. Presses and
 * releases mark the row's pressed state and repaint it through dataChanged. A double-click joins
 * the room on the model's account and selects it in the chat controller. Because the view does not
 * pass the release that follows a double-click, an event filter on the view's viewport clears the
 * pressed state instead.
 */
#include "chatrooms/NyChatRoom_delegate.h"

#include "chatrooms/NyChatRoom_model.h"
#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatRoom_data.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Every text is drawn on one line, left aligned and vertically centred.
const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

QRect box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A server's texts can be of any length, and eliding measures the whole
// text: no glyph worth showing is narrower than a pixel, so a row never
// shows more characters than its box is wide.
QString fitted(const QString& text, const QRect& r)
{
    // For example, a 120-pixel box keeps the first 120 characters of a 300-character name. A
    // negative width gives an empty string.
    const int most = qMax(0, r.width());
    return text.size() > most ? text.left(most) : text;
}

QFont arial(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

}

NyChatRoom_delegate::NyChatRoom_delegate(QObject* parent)
    : QItemDelegate(parent)
{
    // The filter is installed only when the parent is a view, and eventFilter finds that view
    // again through parent().
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        view->viewport()->installEventFilter(this);
}

// A list view hands its delegate no release that follows a double click, so
// the row pressed by the double click is released here.
bool NyChatRoom_delegate::eventFilter(QObject* watched, QEvent* event)
{
    // The filter never consumes an event. It only clears the pressed state of the row under the
    // pointer.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!view || watched != view->viewport())
        return false;
    const QModelIndex index = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    NyChatRoom_data* room = roomAt(index);
    if (room && room->isPressed()) {
        room->setPressed(false);
        // dataChanged on the single row makes the view repaint it without the press shading.
        Q_EMIT view->model()->dataChanged(index, index);
    }
    return false;
}

NyChatRoom_data* NyChatRoom_delegate::roomAt(const QModelIndex& index)
{
    // Each row carries its NyChatRoom_data pointer in the display role, and any other value gives
    // null.
    return qvariant_cast<NyChatRoom_data*>(index.data(Qt::DisplayRole));
}

const NyChatRoom_model* NyChatRoom_delegate::modelOf(const QModelIndex& index)
{
    return qobject_cast<const NyChatRoom_model*>(index.model());
}

QSize NyChatRoom_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NyChatRoom_model* model = modelOf(index);
    // The width comes from the base delegate, and the height from the model's view mode (1 without
    // this model).
    const int mode = model ? model->viewMode() : 1;
    return QSize(QItemDelegate::sizeHint(option, index).width(), NyChatRoom_model::rowHeight(mode));
}

void NyChatRoom_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NyChatRoom_data* room = roomAt(index);
    const NyChatRoom_model* model = modelOf(index);
    // Rows without room data, or from another model, are left unpainted.
    if (!room || !model)
        return;
    NyPainterController* paint = NyPainterController::instance();
    const NyStyle* style = NyStyle::instance();
    const QRect& r = option.rect;
    const int L = r.left();
    const int T = r.top();
    const int R = r.right();
    const int B = r.bottom();

    QColor nameColour = style->foregroundColor;
    QColor detailColour = style->softTextColor;
    if (option.state & QStyle::State_MouseOver) {
        // On hover the gloss bar's variant is 1 while pressed and 0 otherwise, and both text
        // colours switch to the item text colour.
        paint->paintGlossBar(*painter, QRectF(L, T, R - L + 1, B - T + 1), room->isPressed() ? 1 : 0, false,
                             style->getItemTopColor(), style->getItemBottomColor());
        nameColour = style->getItemTextColor();
        detailColour = style->getItemTextColor();
        paint->paintTopEdge(*painter, r, QColor(100, 100, 100, 100));
        paint->paintBottomEdge(*painter, r, QColor(100, 100, 100, 150));
    } else if (index.row() % 2 == 0) {
        QColor tint = style->borderColor;
        tint.setAlpha(50);
        paint->paintRect(*painter, r, tint, false);
    }

    const QPixmap& joinedIcon = model->getJoinedIcon();
    const QPixmap noPicture;
    // A room without a picture draws an empty pixmap.
    const QPixmap& roomPicture = room->getPicture() ? *room->getPicture() : noPicture;
    // A room whose server gave no count shows no number.
    const bool counted = room->hasParticipantCount();
    const QString count = QString::number(room->getParticipants());
    // A server names its rooms as it likes: a name never turns the count
    // after it around.
    const QString name = NyRemoteText::isolate(room->getName());
    // A counted room with 12 participants titled "Lobby" gives "Lobby - 12", and an uncounted one
    // just "Lobby".
    const QString titled = counted ? name + QStringLiteral(" - ") + count : name;
    const QFont plain = arial(false);
    const QFont bold = arial(true);
    const int w = 16;
    const auto text = [&](const QRect& r, const QString& line, const QColor& colour, const QFont* font) {
        paint->paintText(*painter, r, fitted(line, r), textFlags, colour, font, true);
    };
    const auto picture = [&](const QPixmap& pixmap, const QRect& r) {
        paint->paintPixmapCentered(*painter, pixmap, r, 1.0f);
    };

    switch (model->viewMode()) {
    case 0:
        // In mode 0 the joined icon replaces the room's picture, and the title sits on the single
        // line.
        picture(room->isJoined() ? joinedIcon : roomPicture, box(L + 2, T + 2, L + 17, T + 17));
        text(box(L + 22, T + 2, R - 4, B - 2), titled, nameColour, &plain);
        break;
    case 2: {
        // Mode 2 splits the row into three lines. For a row from T 0 to B 62, h is 19 and the
        // lines cover 2 to 20, 21 to 39 and 40 to 58.
        const int h = (B - T - 3) / 3;
        picture(roomPicture, box(L + 2, T + 2, L + 49, T + 49));
        text(box(L + 54, T + 2, R - 4, T + h + 1), name, nameColour, &bold);
        int left = L + 54;
        if (room->isJoined()) {
            picture(joinedIcon, box(L + 54, T + h + 2, L + 55 + w, T + 2 * h + 1));
            // When joined, the icon box runs from L+54 to L+71 and the text beside it starts at
            // L+74.
            left = L + 58 + w;
        }
        if (counted)
            text(box(left, T + h + 2, R - 4, T + 2 * h + 1), count + QLatin1Char(' ') + tr("participants"),
                 detailColour, nullptr);
        text(box(L + 54, T + 2 * h + 2, R - 4, T + 3 * h + 1), room->getDescription(), detailColour, nullptr);
        break;
    }
    default: {
        // Any mode other than 0 and 2 uses two lines beside a 32-pixel picture, and the
        // description shifts right of the joined icon as in mode 2.
        const int h = (B - T - 3) / 2;
        picture(roomPicture, box(L + 2, T + 2, L + 33, T + 33));
        text(box(L + 38, T + 2, R - 4, T + h + 1), titled, nameColour, &bold);
        int left = L + 38;
        if (room->isJoined()) {
            picture(joinedIcon, box(L + 38, T + h + 2, L + 39 + w, T + 2 * h + 1));
            left = L + 42 + w;
        }
        text(box(left, T + h + 2, R - 4, T + 2 * h + 1), room->getDescription(), detailColour, nullptr);
        break;
    }
    }
}

bool NyChatRoom_delegate::editorEvent(QEvent* event, QAbstractItemModel* itemModel, const QStyleOptionViewItem&,
                                      const QModelIndex& index)
{
    auto* model = qobject_cast<NyChatRoom_model*>(itemModel);
    NyChatRoom_data* room = roomAt(index);
    if (!model || !room)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press marks the row pressed, a release clears it, and the shared dataChanged below
        // repaints it.
        room->setPressed(true);
        break;
    case QEvent::MouseButtonDblClick: {
        // The server part is the list's own server, never one a server
        // reported; a room name that would make another address is not joined.
        const QString address = room->joinAddress(model->getServer());
        NyServiceInterpreter* account = model->getAccount();
        // An empty address or a missing account joins nothing, but the row is still marked
        // pressed.
        if (!address.isEmpty() && account) {
            NyLog::instance()->trace("NyChatRoom_delegate - joining a room\n");
            account->OpenChat(address, QString());
            // A room already open comes forward; a new one is shown when the
            // library has joined it.
            NyChatController::instance()->SelectChat(account, address);
        }
        // The double-click's release comes through eventFilter, which clears this flag.
        room->setPressed(true);
        break;
    }
    case QEvent::MouseButtonRelease:
        room->setPressed(false);
        break;
    default:
        // Other events return at once with no repaint.
        return false;
    }
    Q_EMIT model->dataChanged(index, index);
    // false lets the view go on with its own handling of the same event.
    return false;
}
