<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyChatAction_menuList</name>
    <message>
        <source>Add to chat list</source>
        <translation>Ajouter à la liste des salons</translation>
    </message>
    <message>
        <source>Remove from chat list</source>
        <translation>Retirer de la liste des salons</translation>
    </message>
    <message>
        <source>Close chat</source>
        <translation>Fermer le salon</translation>
    </message>
</context>
<context>
    <name>NyGlobalChat_menuList</name>
    <message>
        <source>Close all chats</source>
        <translation>Fermer tous les salons</translation>
    </message>
</context>
<context>
    <name>NyChatInfo_widget</name>
    <message>
        <source>Participants: </source>
        <translation>Participants : </translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Salon</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>NyChatWidget</name>
    <message>
        <source>The message was not sent: the room is not joined.</source>
        <translation>Le message n'a pas été envoyé : vous n'êtes pas encore dans le salon.</translation>
    </message>
    <message>
        <source>The message was not sent: the account is not connected.</source>
        <translation>Le message n'a pas été envoyé : le compte n'est pas connecté.</translation>
    </message>
</context>
</TS>
