<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyInviteUser_widget</name>
    <message>
        <source>Select contacts:</source>
        <translation>Select contacts:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Pick contacts...</source>
        <translation>Pick contacts...</translation>
    </message>
    <message>
        <source>To participate...</source>
        <translation>To participate...</translation>
    </message>
</context>
<context>
    <name>NyChatInvite_menuList</name>
    <message>
        <source>Invite users in </source>
        <translation>Invite users in </translation>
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
        <translation>View</translation>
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
        <translation>View</translation>
    </message>
    <message>
        <source>Tiny contacts</source>
        <translation>Tiny contacts</translation>
    </message>
    <message>
        <source>Medium contacts</source>
        <translation>Medium contacts</translation>
    </message>
    <message>
        <source>Large contacts</source>
        <translation>Large contacts</translation>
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
