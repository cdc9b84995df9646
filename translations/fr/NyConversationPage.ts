<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyConvInfo_widget</name>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Bloquer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Ajouter le contact</translation>
    </message>
    <message>
        <source>Block contact</source>
        <translation>Bloquer le contact</translation>
    </message>
    <message>
        <source>Unblock contact</source>
        <translation>Débloquer le contact</translation>
    </message>
</context>
<context>
    <name>NyConvAction_menuList</name>
    <message>
        <source>Add contact</source>
        <translation>Ajouter le contact</translation>
    </message>
    <message>
        <source>Block contact</source>
        <translation>Bloquer le contact</translation>
    </message>
    <message>
        <source>Unblock contact</source>
        <translation>Débloquer le contact</translation>
    </message>
    <message>
        <source>Set as my picture</source>
        <translation>Prendre comme photo</translation>
    </message>
    <message>
        <source>Close conversation</source>
        <translation>Fermer la conversation</translation>
    </message>
</context>
<context>
    <name>NyConv_menuList</name>
    <message>
        <source>Close all conversations</source>
        <translation>Fermer toutes les conversations</translation>
    </message>
</context>
<context>
    <name>NyConversationWidget</name>
    <message>
        <source>The message was not sent: the account is not connected.</source>
        <translation>Le message n'a pas été envoyé : le compte n'est pas connecté.</translation>
    </message>
</context>
<context>
    <name>NyPurpleApi</name>
    <message>
        <source>The message was not sent: %1</source>
        <translation>Le message n'a pas été envoyé : %1</translation>
    </message>
</context>
</TS>
