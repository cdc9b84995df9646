#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QSize>

class NyPictureWidget;
class NyTextWidget;
class QCheckBox;

// The ready-made line of most menus: an optional check box, a small
// picture, a text and a ">" arrow (hidden until asked for).
class NyStandardItemWidget : public NyItemWidget
{
    Q_OBJECT
public:
    NyStandardItemWidget(const QString& text, const QString& picturePath, bool withCheckBox = false,
                         QWidget* parent = nullptr);
    ~NyStandardItemWidget() override;

    void setText(const QString& text);
    void setArrowVisible(bool on);
    void setArrowText(const QString& text);
    void setPicture(const QString& path);
    void setPixmap(const QPixmap& pixmap);
    void setPictureSize(const QSize& size);

    // Widgets added from outside go between the text and the arrow.
    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment()) override;

    void updateTextColors() override;
    void setHighlight(bool on) override;
    void setSelected(bool on) override;

    // Read and connected by owners; null without a check box.
    QCheckBox* checkBox = nullptr;
    NyPictureWidget* picture;
    NyTextWidget* text;
    NyTextWidget* arrow;
    bool arrowVisible = false;
    QSize pictureSize;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
