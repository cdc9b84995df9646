#include "chatrooms/NyConvGraphicWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NyConvGraphicWidget::NyConvGraphicWidget(NyChat* room, QWidget* parent)
    : NyBaseContactWidget(parent, QStringLiteral("Unknown"), NyStyle::instance()->defaultPicture)
    , chat(room)
{
    NyLog::instance()->trace("NyConvGraphicWidget - NyConvGraphicWidget\n");
    photo->setPixmap(QStringLiteral("nyData/nyIcon/iconChatBig.png"), QSize(0, 0), false);
    resizePicture();
    // The name plate is painted instead.
    titleLabel->hide();
    onChatTopicUpdated(room ? room->getTopic() : QString());
    if (room)
        connect(room, &NyChat::chatTopicUpdated, this, &NyConvGraphicWidget::onChatTopicUpdated);
}

NyConvGraphicWidget::~NyConvGraphicWidget()
{
    NyLog::instance()->trace("NyConvGraphicWidget - ~NyConvGraphicWidget\n");
}

void NyConvGraphicWidget::onChatTopicUpdated(const QString& topic)
{
    // A topic is anybody's text: it is shown as plain text on one line, its
    // line breaks as spaces, and the line cuts it to the card's width.
    subtitleLabel->setText(topic.simplified());
    updateSubtitleVisibility();
}

QString NyConvGraphicWidget::topicText() const
{
    return subtitleLabel->text->getText();
}

void NyConvGraphicWidget::updateSubtitleVisibility()
{
    subtitleLabel->setVisible(!topicText().isEmpty());
}

QString NyConvGraphicWidget::plateText() const
{
    return chat ? chat->getName() : QString();
}

void NyConvGraphicWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click counts as two clicks: each release already told.
}

void NyConvGraphicWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    NyPainterController::instance()->paintNamePlate(painter, QRect(0, 0, width() - 1, height() - 1), plateText(),
                                                    photo->width(), Qt::white, state);
}
