<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>Chat room refused</source>
        <translation>Salon refusé</translation>
    </message>
    <message>
        <source>The chat room %1 refused to let you in.</source>
        <translation>Le salon %1 a refusé de vous laisser entrer.</translation>
    </message>
    <message>
        <source>The chat room %1 refused to let you in: %2</source>
        <translation>Le salon %1 a refusé de vous laisser entrer : %2</translation>
    </message>
</context>
</TS>
