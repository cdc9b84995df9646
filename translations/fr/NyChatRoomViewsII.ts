<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyInviteUser_widget</name>
    <message>
        <source>Select contacts:</source>
        <translation>Choisir des contacts :</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Pick contacts...</source>
        <translation>Choisir des contacts...</translation>
    </message>
    <message>
        <source>To participate...</source>
        <translation>Pour participer...</translation>
    </message>
</context>
<context>
    <name>NyChatInvite_menuList</name>
    <message>
        <source>Invite users in </source>
        <translation>Inviter des utilisateurs dans </translation>
    </message>
</context>
<context>
    <name>NyChatUser_list</name>
    <message>
        <source>Participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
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
    <name>NyChatView_menuList</name>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Tiny contacts</source>
        <translation>Petits contacts</translation>
    </message>
    <message>
        <source>Medium contacts</source>
        <translation>Contacts moyens</translation>
    </message>
    <message>
        <source>Large contacts</source>
        <translation>Grands contacts</translation>
    </message>
</context>
<context>
    <name>NyChatItem_widget</name>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
</context>
</TS>
