<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyConversationView</name>
    <message>
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
</context>
<context>
    <name>NyConversationUserList</name>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Salons</translation>
    </message>
</context>
<context>
    <name>NyStrangerQueue</name>
    <message numerus="yes">
        <source>%n messages from people not in your list</source>
        <translation>
            <numerusform>%n message de personnes hors de votre liste</numerusform>
            <numerusform>%n messages de personnes hors de votre liste</numerusform>
        </translation>
    </message>
</context>
</TS>
