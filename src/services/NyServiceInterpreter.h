#pragma once

#include <QObject>

// One messaging account. For now it only owns the contacts and saved rooms
// that name it as their account; the connection machinery comes with the
// account services.
class NyServiceInterpreter : public QObject
{
    Q_OBJECT
public:
    explicit NyServiceInterpreter(QObject* parent = nullptr);
};
