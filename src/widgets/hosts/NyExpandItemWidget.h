#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QPointer>
#include <QSize>

class NyButtonWidget;
class NyContextualView;
class NyPageList;
class NyPictureWidget;
class NyTextWidget;

// 0 expanded: the content is shown; 1 collapsed: the content is hidden.
enum expandWidgetMode { EXPAND_WIDGET_EXPANDED = 0, EXPAND_WIDGET_COLLAPSED = 1 };

// The header line of a collapsible section: an expand or collapse icon, a
// small picture and a title. While the mouse is over it, it can offer a
// "more" button that opens a menu page in a pop-up.
class NyExpandItemWidget : public NyItemWidget
{
    Q_OBJECT
public:
    NyExpandItemWidget(const QString& title, const QString& picturePath, QWidget* parent = nullptr);
    ~NyExpandItemWidget() override;

    void setText(const QString& text);
    void setPicture(const QString& path);
    void setPictureSize(const QSize& size);
    void setHighlighted(int level);
    void setLocked(bool on);
    void setExpandMode(int mode);

    void updateTextColors() override;

    int expandMode() const { return mode; }
    bool isLocked() const { return locked; }
    NyButtonWidget* moreButton() const { return more; }
    NyContextualView* contextualView() const;

    NyTextWidget* title;
    NyPictureWidget* picture;
    NyPictureWidget* icon;

    // Set by the owner right after construction, together.
    bool moreEnabled = false;
    NyPageList* morePage = nullptr;

public Q_SLOTS:
    void onExpandModeUpdated(expandWidgetMode mode);
    virtual void onMoreClicked();
    virtual void onViewHidden(NyContextualView& view);

Q_SIGNALS:
    void expandClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int mode = EXPAND_WIDGET_COLLAPSED;
    QSize pictureSize;
    int level = 255;
    NyButtonWidget* more = nullptr;
    QPointer<NyContextualView> view;
    bool locked = false;
};
