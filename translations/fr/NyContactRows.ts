<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyContactItem</name>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>NyUser_menuList</name>
    <message>
        <source>Send message</source>
        <translation>Envoyer un message</translation>
    </message>
    <message>
        <source>View in contact flow</source>
        <translation>Voir dans le défilé des contacts</translation>
    </message>
    <message>
        <source>Set as my picture</source>
        <translation>Prendre comme photo</translation>
    </message>
    <message>
        <source>Unblock user</source>
        <translation>Débloquer</translation>
    </message>
    <message>
        <source>Block user</source>
        <translation>Bloquer</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Ajouter le contact</translation>
    </message>
    <message>
        <source>Delete user</source>
        <translation>Supprimer le contact</translation>
    </message>
</context>
</TS>
