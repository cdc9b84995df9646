<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyChatRoom_delegate</name>
    <message>
        <source>participants</source>
        <translation>participants</translation>
    </message>
</context>
<context>
    <name>NyChatService_list</name>
    <message>
        <source>Chats</source>
        <translation>Salons</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Chats for</source>
        <translation>Salons de</translation>
    </message>
    <message>
        <source>chat</source>
        <translation>salon</translation>
    </message>
    <message>
        <source>chats</source>
        <translation>salons</translation>
    </message>
    <message>
        <source>participant</source>
        <translation>participant</translation>
    </message>
    <message>
        <source>participants</source>
        <translation>participants</translation>
    </message>
</context>
<context>
    <name>NyChatServer_menuList</name>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Remove server</source>
        <translation>Retirer le serveur</translation>
    </message>
</context>
<context>
    <name>NyChatListView_menuList</name>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Small chats</source>
        <translation>Petits salons</translation>
    </message>
    <message>
        <source>Medium chats</source>
        <translation>Salons moyens</translation>
    </message>
    <message>
        <source>Large chats</source>
        <translation>Grands salons</translation>
    </message>
</context>
<context>
    <name>NyChatListStart_menuList</name>
    <message>
        <source>Create chat</source>
        <translation>Créer un salon</translation>
    </message>
</context>
<context>
    <name>NyChatListAdd_menuList</name>
    <message>
        <source>Add server</source>
        <translation>Ajouter un serveur</translation>
    </message>
    <message>
        <source>Server names</source>
        <translation>Noms des serveurs</translation>
    </message>
    <message>
        <source>:</source>
        <translation> :</translation>
    </message>
</context>
<context>
    <name>NyChatServer_list</name>
    <message>
        <source>%1 did not answer</source>
        <translation>%1 n'a pas répondu</translation>
    </message>
    <message>
        <source>%1 has no rooms</source>
        <translation>%1 n&apos;a aucun salon</translation>
    </message>
    <message>
        <source>%1 has no rooms with anyone in them</source>
        <translation>%1 n&apos;a aucun salon occupé</translation>
    </message>
</context>
</TS>
