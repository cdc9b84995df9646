/*
 * An empty page; the constructor only hands the parent to QWidget.
 */
#include "shell/NyWebWidget.h"

NyWebWidget::NyWebWidget(QWidget* parent)
    : QWidget(parent)
{
}
