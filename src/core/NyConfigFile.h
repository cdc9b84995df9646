#pragma once

#include <QString>

// The installation's own settings file, nyData/nyConfig.ini beside the
// program (servers, the start address, the report address): read by every
// part that takes a setting from it.
class NyConfigFile
{
public:
    static QString path() { return QStringLiteral("nyData/nyConfig.ini"); }
};
