/*
 * A QLineEdit subclass that adds nothing to its base.
 */
#include "widgets/controls/NyLineEdit_widget.h"

NyLineEdit_widget::NyLineEdit_widget(QWidget* parent)
    : QLineEdit(parent)
{
}
