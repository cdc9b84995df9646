#pragma once

#include "widgets/controls/NyStandardItemWidget.h"

#include <QColor>
#include <QString>

// A line with a coloured ball and a name: a bubble colour on the colour
// page, a theme on the theme page. It tells when the pointer enters or
// leaves it.
class NyColorItemWidget : public NyStandardItemWidget
{
    Q_OBJECT
public:
    NyColorItemWidget(const QColor& color, const QString& name, QWidget* parent = nullptr);
    ~NyColorItemWidget() override;

    const QColor& color() const { return colour; }
    const QString& name() const { return label; }

Q_SIGNALS:
    void colorItemEntered(const NyColorItemWidget& item);
    void colorItemLeft(const NyColorItemWidget& item);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor colour;
    QString label;
};
