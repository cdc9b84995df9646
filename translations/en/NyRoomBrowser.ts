<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <translation>Chats</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Chats for</source>
        <translation>Chats for</translation>
    </message>
    <message>
        <source>chat</source>
        <translation>chat</translation>
    </message>
    <message>
        <source>chats</source>
        <translation>chats</translation>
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
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Remove server</source>
        <translation>Remove server</translation>
    </message>
</context>
<context>
    <name>NyChatListView_menuList</name>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Small chats</source>
        <translation>Small chats</translation>
    </message>
    <message>
        <source>Medium chats</source>
        <translation>Medium chats</translation>
    </message>
    <message>
        <source>Large chats</source>
        <translation>Large chats</translation>
    </message>
</context>
<context>
    <name>NyChatListStart_menuList</name>
    <message>
        <source>Create chat</source>
        <translation>Create chat</translation>
    </message>
</context>
<context>
    <name>NyChatListAdd_menuList</name>
    <message>
        <source>Add server</source>
        <translation>Add server</translation>
    </message>
    <message>
        <source>Server names</source>
        <translation>Server names</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>NyChatServer_list</name>
    <message>
        <source>%1 did not answer</source>
        <translation>%1 did not answer</translation>
    </message>
    <message>
        <source>%1 has no rooms</source>
        <translation>%1 has no rooms</translation>
    </message>
    <message>
        <source>%1 has no rooms with anyone in them</source>
        <translation>%1 has no rooms with anyone in them</translation>
    </message>
</context>
</TS>
