/*
 * Builds the search line from a picture and a NyLineEdit_widget placed side by side with no
 * spacing, with the edit styled by NyStyle, and paints white behind both.
 */
#include "widgets/controls/NySearchWidget.h"

#include "look/NyStyle.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NyPictureWidget.h"

#include <QPainter>

NySearchWidget::NySearchWidget(QWidget* parent)
    : NySettableLineWidget(parent)
    , icon(new NyPictureWidget(QStringLiteral("nyData/nyIcon/iconSearch.png"), QSize(0, 0), nullptr, true))
    , lineEdit(new NyLineEdit_widget(this))
{
    box->setSpacing(0);
    // The icon is built without a parent, and adding it to the line gives it one.
    addWidget(icon);
    addWidget(lineEdit);
    // The program's style draws no frame around a line edit.
    lineEdit->setStyle(NyStyle::instance());
}

void NySearchWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), Qt::white);
}
