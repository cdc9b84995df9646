<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyChatAction_menuList</name>
    <message>
        <source>Add to chat list</source>
        <translation>Add to chat list</translation>
    </message>
    <message>
        <source>Remove from chat list</source>
        <translation>Remove from chat list</translation>
    </message>
    <message>
        <source>Close chat</source>
        <translation>Close chat</translation>
    </message>
</context>
<context>
    <name>NyGlobalChat_menuList</name>
    <message>
        <source>Close all chats</source>
        <translation>Close all chats</translation>
    </message>
</context>
<context>
    <name>NyChatInfo_widget</name>
    <message>
        <source>Participants: </source>
        <translation>Participants: </translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>NyChatWidget</name>
    <message>
        <source>The message was not sent: the room is not joined.</source>
        <translation>The message was not sent: the room is not joined.</translation>
    </message>
    <message>
        <source>The message was not sent: the account is not connected.</source>
        <translation>The message was not sent: the account is not connected.</translation>
    </message>
</context>
</TS>
