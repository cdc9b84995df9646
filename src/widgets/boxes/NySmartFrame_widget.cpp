#include "widgets/boxes/NySmartFrame_widget.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

NySmartFrame_widget::NySmartFrame_widget(QWidget* parent, int margin, int spacing)
    : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

NySmartFrame_widget::NySmartFrame_widget(int spacing)
{
    setSpacing(spacing);
}

NySmartFrame_widget::~NySmartFrame_widget()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void NySmartFrame_widget::addItem(QLayoutItem* item)
{
    items.append(item);
}

int NySmartFrame_widget::count() const
{
    return int(items.size());
}

QLayoutItem* NySmartFrame_widget::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QLayoutItem* NySmartFrame_widget::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

Qt::Orientations NySmartFrame_widget::expandingDirections() const
{
    return Qt::Orientations();
}

bool NySmartFrame_widget::hasHeightForWidth() const
{
    return true;
}

int NySmartFrame_widget::heightForWidth(int width) const
{
    return flow(QRect(0, 0, width, 0), false);
}

void NySmartFrame_widget::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    flow(rect, true);
}

QSize NySmartFrame_widget::minimumSize() const
{
    int width = -1;
    int height = -1;
    for (QLayoutItem* item : items) {
        const QSize size = item->minimumSize();
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    const int m = margin();
    return QSize(width + 2 * m, height + 2 * m);
}

QSize NySmartFrame_widget::sizeHint() const
{
    return minimumSize();
}

int NySmartFrame_widget::margin() const
{
    return contentsMargins().left();
}

int NySmartFrame_widget::itemSpacing() const
{
    const int s = spacing();
    if (s >= 0)
        return s;
    // No spacing set: the style's spacing between two widgets, as a box would take it.
    if (QWidget* owner = parentWidget()) {
        const int styled = owner->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                                         Qt::Horizontal, nullptr, owner);
        if (styled >= 0)
            return styled;
    }
    return 0;
}

// Runs the flow over the rectangle and returns the height it used, margins
// included; places the items only when asked to. A row wraps only once it
// holds an item of some height, so an item wider than the rectangle stands
// alone on its row and overflows to the right.
int NySmartFrame_widget::flow(const QRect& rect, bool place) const
{
    const int m = margin();
    const int s = itemSpacing();
    int x = rect.left() + m;
    int y = rect.top() + m;
    int rowHeight = 0;
    for (QLayoutItem* item : items) {
        const QSize hint = item->sizeHint();
        int next = x + hint.width() + s;
        if (next - s > rect.right() - m && rowHeight > 0) {
            x = rect.left() + m;
            y = y + rowHeight + s;
            next = x + hint.width() + s;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = next;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight + m - rect.top();
}
