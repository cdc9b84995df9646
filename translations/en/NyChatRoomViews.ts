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
</TS>
