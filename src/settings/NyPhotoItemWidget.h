#pragma once

#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <QPointer>

class NyDynamicInterface;

// The row of one picture file: its file name and a small icon. While the
// pointer is over an unlocked row it offers a delete button "x"; with a
// hover broker it shows the picture at 96 by 96 in the broker's panel.
// Rows are locked from construction until their owner unlocks them.
class NyPhotoItemWidget : public NyStandardItemWidget
{
    Q_OBJECT
public:
    // interface may be null: the row then shows no large preview.
    NyPhotoItemWidget(const QString& path, QWidget* parent, NyDynamicInterface* interface);
    ~NyPhotoItemWidget() override;

    void setPhotoPath(const QString& path);
    void setLocked(bool on);

    const QString& photoPath() const { return photo; }
    // The picture the row shows: the photo path, or the style's default
    // picture when that is empty.
    QString rowPicturePath() const;
    bool isLocked() const { return locked; }
    // While the pointer is over an unlocked row; null otherwise.
    NyButtonWidget* deleteButton() const { return deleteButton_.data(); }
    // While the broker's panel shows this row's picture; null otherwise.
    QWidget* preview() const { return preview_.data(); }

Q_SIGNALS:
    void photoItemEntered(const QString& path);
    void photoItemLeft(const QString& path);
    void photoItemDelete(NyPhotoItemWidget& item);

public Q_SLOTS:
    void onDeleteClicked(NyButtonWidget& button);
    void onShowPhoto(QObject& source, NyDynamicInterface& interface);
    void onHidePhoto(QObject& source, NyDynamicInterface& interface);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<NyButtonWidget> deleteButton_;
    bool locked = true;
    QPointer<QWidget> preview_;
    QString photo;
    QString defaultPicture;
    QPointer<NyDynamicInterface> hoverInterface;
};
