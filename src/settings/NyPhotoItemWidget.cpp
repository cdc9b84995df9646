/*
 * Shows one picture file as a list row, adds and drops a delete button as the pointer enters and
 * leaves an unlocked row, and reports entering, leaving and delete requests through its signals.
 * With a hover broker, the row registers its show and hide slots in the constructor and
 * unregisters them in the destructor. The broker then calls those slots with a source object, and
 * the row builds its large preview only when that source is itself.
 */
#include "settings/NyPhotoItemWidget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"
#include "shell/NyDynamicInterface.h"
#include "shell/cards/NyBigPhotoWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFileInfo>

namespace {

const int previewSide = 96;

}

NyPhotoItemWidget::NyPhotoItemWidget(const QString& path, QWidget* parent, NyDynamicInterface* interface)
    : NyStandardItemWidget(path, NyStyle::instance()->defaultPicture, false, parent)
    , defaultPicture(NyStyle::instance()->defaultPicture)
    , hoverInterface(interface)
{
    NyLog::instance()->trace("NyPhotoItemWidget - ctor\n");
    setPhotoPath(path);
    setText(QFileInfo(path).fileName());
    setArrowVisible(true);
    // The leading "1" and "2" mark two slots and a signal, the way Qt's SLOT and SIGNAL macros
    // encode them.
    if (interface)
        interface->addEventMatch(this, this, "1onShowPhoto(QObject&,NyDynamicInterface&)",
                                 "1onHidePhoto(QObject&,NyDynamicInterface&)",
                                 "2updateDynamicWidget(QObject&,dynamicInterfaceOption)");
}

NyPhotoItemWidget::~NyPhotoItemWidget()
{
    // hoverInterface is a guarded pointer, so a broker destroyed before the row is skipped here.
    if (hoverInterface)
        hoverInterface->DeleteEventMatch(this);
    disconnect();
}

QString NyPhotoItemWidget::rowPicturePath() const
{
    return photo.isEmpty() ? defaultPicture : photo;
}

void NyPhotoItemWidget::setPhotoPath(const QString& path)
{
    photo = path;
    // An empty path keeps the default picture that the base constructor set.
    if (!path.isEmpty())
        setPicture(path);
    // A row whose panel is showing asks the broker to refresh it with the new picture.
    if (highlighted)
        Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_SHOW);
}

void NyPhotoItemWidget::setLocked(bool on)
{
    locked = on;
    if (deleteButton_)
        deleteButton_->setVisible(!locked);
}

void NyPhotoItemWidget::enterEvent(QEnterEvent* event)
{
    NyStandardItemWidget::enterEvent(event);
    if (!locked && !deleteButton_) {
        auto* button = new NyButtonWidget(QStringLiteral("x"), this);
        if (button->textWidget)
            button->textWidget->setBold(true);
        // Placed before the row's last widget: with three widgets it goes at index 2, and an empty
        // row gives index 0.
        NyItemWidget::insertWidget(uint(qMax(0, count() - 1)), button, 0, Qt::AlignRight);
        connect(button, &NyButtonWidget::buttonClicked, this, &NyPhotoItemWidget::onDeleteClicked);
        deleteButton_ = button;
    }
    Q_EMIT photoItemEntered(rowPicturePath());
}

void NyPhotoItemWidget::leaveEvent(QEvent* event)
{
    NyStandardItemWidget::leaveEvent(event);
    if (!locked && deleteButton_) {
        // Taken first: hiding a button under the pointer sends this row a
        // leave event at once, which must find no button left to drop.
        NyButtonWidget* button = deleteButton_;
        deleteButton_ = nullptr;
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    Q_EMIT photoItemLeft(rowPicturePath());
}

void NyPhotoItemWidget::onShowPhoto(QObject& source, NyDynamicInterface& interface)
{
    // The broker calls every registered row, so only the matching row reacts, and only once until
    // the preview is hidden.
    if (&source != this || preview_)
        return;
    // The large picture of the hover panel: framed, with a shadow, above
    // the row's text.
    preview_ = new NyBigPhotoWidget(photo, text->getText(), this, QSize(previewSide, previewSide));
    interface.addWidget(preview_);
}

void NyPhotoItemWidget::onHidePhoto(QObject& source, NyDynamicInterface&)
{
    if (&source != this || !preview_)
        return;
    preview_->deleteLater();
    // Cleared at once, so a show that arrives before the deferred delete builds a new preview.
    preview_ = nullptr;
}

void NyPhotoItemWidget::onDeleteClicked(NyButtonWidget&)
{
    Q_EMIT photoItemDelete(*this);
}
