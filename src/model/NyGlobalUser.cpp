#include "model/NyGlobalUser.h"

NyGlobalUser::NyGlobalUser(QObject* parent)
    : QObject(parent)
{
}

NyGlobalUser::~NyGlobalUser()
{
    disconnect();
}
