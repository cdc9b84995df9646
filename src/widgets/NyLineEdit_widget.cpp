/*
 * A plain line edit that only forwards its parent to QLineEdit.
 */
#include "widgets/NyLineEdit_widget.h"

NyLineEdit_widget::NyLineEdit_widget(QWidget* parent)
    : QLineEdit(parent)
{
}
