<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyJoinChat_widget</name>
    <message>
        <source>+ chat</source>
        <translation>+ salon</translation>
    </message>
    <message>
        <source>Join a chat</source>
        <translation>Rejoindre un salon</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
