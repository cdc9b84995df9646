/*
 * Shows the time read once from the clock pointer at construction, as bold, soft-coloured "h:mm"
 * text, centred within 2-pixel margins.
 */
#include "widgets/text/NyTimeWidget.h"

#include "widgets/text/NyTextWidget.h"

#include <QVBoxLayout>

QTime (*NyTimeWidget::clock)() = &QTime::currentTime;

NyTimeWidget::NyTimeWidget(QWidget* parent)
    : NySettableLayout(parent)
    , text(new NyTextWidget(clock().toString(QStringLiteral("h:mm")), nullptr, QSizePolicy(),
                            Qt::AlignLeft | Qt::AlignVCenter))
{
    box->setContentsMargins(2, 2, 2, 2);
    text->setBold(true);
    text->setColor(NyTextWidget::softTextPseudoColor);
    setWidget(text, 0, Qt::AlignCenter);
}
