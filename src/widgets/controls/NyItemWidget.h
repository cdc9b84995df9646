#pragma once

#include "core/NyTypes.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>
#include <QVector>

class NyPageList;
class NyTextWidget;

// One clickable line of a list or menu. It reports the mouse, paints its
// hover, selected and pressed looks, recolours the texts its derived class
// registers, and can show a page in place of its content (a small form or a
// confirmation) and go back to its content afterwards.
//
// Everything added to the item goes to its main line; the page line holds
// the widgets of a hosted page. Only one of the two is visible.
class NyItemWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyItemWidget(QWidget* parent = nullptr);
    ~NyItemWidget() override;

    void setPage(NyPageList& page);
    void closePage();
    void clearItem();

    NyPageList* page() const;
    bool isHighlighted() const { return highlighted; }
    bool isSelected() const { return selected; }
    bool isPressed() const { return pressed; }
    NySettableLineWidget* mainLine() const { return mainLine_; }
    NySettableLineWidget* pageLine() const { return pageLine_; }

    // When false the item paints nothing of its own.
    bool backgroundEnabled = true;

    // The settable operations act on the main line.
    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment()) override;
    void insertWidget(unsigned int index, QWidget* widget, int stretch = 0,
                      Qt::Alignment alignment = Qt::Alignment()) override;
    void addLayout(QLayout* layout, int stretch = 0) override;
    void insertLayout(unsigned int index, QLayout* layout, int stretch = 0) override;
    void removeWidget(QWidget* widget) override;
    void removeWidgetAt(int index) override;
    void removeItemAt(int index) override;
    void clear() override;
    int count() override;
    void addSpacing(int size) override;
    void insertSpacing(unsigned int index, int size) override;
    void addStretch(int stretch = 0) override;
    void insertStretch(unsigned int index, int stretch = 0) override;

    // Texts added from outside that take the item's highlight colours; the
    // item never owns them.
    void addTextWidget(NyTextWidget* text);
    void removeTextWidget(NyTextWidget* text);

    virtual void updateTextColors();
    virtual void setHighlight(bool on);
    virtual void setSelected(bool on);

Q_SIGNALS:
    void itemPressed(NyItemWidget& item);
    void itemClicked(NyItemWidget& item);
    void itemDoubleClicked(NyItemWidget& item);
    void updateDynamicWidget(QObject& source, dynamicInterfaceOption option);
    void entered(NyItemWidget& item);
    void left(NyItemWidget& item);

public Q_SLOTS:
    // The host side of the page protocol: a hosted page fills the page line.
    void onAddWidget(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onInsertWidget(uint index, QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void onRemoveWidget(QWidget& widget);
    void onSetPage(NyPageList& page);
    void onClear();
    void onPageDelete(NyPageList& page);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    bool highlighted = false;
    bool selected = false;
    bool pressed = false;
    // Texts whose colour the item manages; the item owns none of them.
    QVector<NyTextWidget*> registeredTexts;

private:
    NySettableLineWidget* mainLine_;
    NySettableLineWidget* pageLine_;
    QPointer<NyPageList> currentPage;
};
