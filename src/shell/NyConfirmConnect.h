#pragma once

class QObject;
class QString;

// Connects a confirmation page's "confirmItemClicked(unsigned int)" to the
// slot its owner names in connection form, or to the owner's
// "onConfirmItemClicked(unsigned int)" when the text is empty. A text that
// names no slot of the owner makes no connection and is reported as a
// program error (NyErrorManager).
namespace NyConfirmConnect {
void link(QObject* page, QObject* owner, const QString& slotText);
}
