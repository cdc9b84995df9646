#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>

class NyContextualView;
class NyPageList;
class NyPictureWidget;
class NyTextWidget;

// A dark pill with a white text: the name plate of user and conversation
// cards. Made expandable by its owner, it shows an expand icon while the
// mouse is over it and reports clicks; a pop-up page set by the owner opens
// below it on such a click.
class NyLabelWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyLabelWidget(const QString& text, QWidget* parent = nullptr);
    ~NyLabelWidget() override;

    void setText(const QString& text);

    NyTextWidget* text;
    bool hovered = false;
    // Set by the owner right after construction.
    bool expandable = false;
    NyPictureWidget* icon = nullptr;
    QPointer<NyPageList> popupPage;
    QPointer<NyContextualView> popupView;

Q_SIGNALS:
    void labelClicked(NyLabelWidget* label);

public Q_SLOTS:
    void onViewHidden(NyContextualView& view);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
