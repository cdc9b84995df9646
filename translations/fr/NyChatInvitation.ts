<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyChatInvitation</name>
    <message>
        <source>%1 invites you to the chat room %2</source>
        <translation>%1 vous invite dans le salon %2</translation>
    </message>
    <message>
        <source>Chat room invitation</source>
        <translation>Invitation dans un salon</translation>
    </message>
</context>
</TS>
