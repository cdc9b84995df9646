<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyConvInfo_widget</name>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Block contact</source>
        <translation>Block contact</translation>
    </message>
    <message>
        <source>Unblock contact</source>
        <translation>Unblock contact</translation>
    </message>
</context>
<context>
    <name>NyConvAction_menuList</name>
    <message>
        <source>Add contact</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Block contact</source>
        <translation>Block contact</translation>
    </message>
    <message>
        <source>Unblock contact</source>
        <translation>Unblock contact</translation>
    </message>
    <message>
        <source>Set as my picture</source>
        <translation>Set as my picture</translation>
    </message>
    <message>
        <source>Close conversation</source>
        <translation>Close conversation</translation>
    </message>
</context>
<context>
    <name>NyConv_menuList</name>
    <message>
        <source>Close all conversations</source>
        <translation>Close all conversations</translation>
    </message>
</context>
<context>
    <name>NyConversationWidget</name>
    <message>
        <source>The message was not sent: the account is not connected.</source>
        <translation>The message was not sent: the account is not connected.</translation>
    </message>
</context>
<context>
    <name>NyPurpleApi</name>
    <message>
        <source>The message was not sent: %1</source>
        <translation>The message was not sent: %1</translation>
    </message>
</context>
</TS>
