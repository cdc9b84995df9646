#include "services/NyServiceInterpreter.h"

NyServiceInterpreter::NyServiceInterpreter(QObject* parent)
    : QObject(parent)
{
}
