#include "model/NyChatContact.h"

#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "services/NyServiceInterpreter.h"

NyChatContact::NyChatContact(NyServiceInterpreter* owner, const QString& roomName, bool canDelete)
    : QObject(owner)
    , account(owner)
    , name(roomName)
    , deletable(canDelete)
{
}

void NyChatContact::Save(NyXmlWriter& writer) const
{
    writer.openElement(QStringLiteral("Chat"));
    writer.writeValue(QStringLiteral("Name"), name);
    writer.writeValue(QStringLiteral("Deletable"), deletable ? QStringLiteral("1") : QStringLiteral("0"));
    writer.closeElement();
}

void NyChatContact::Load(NyXmlReader& reader)
{
    if (reader.findElement(QStringLiteral("Deletable"), QString()))
        deletable = reader.streamReader.readElementText().toInt() != 0;
}
