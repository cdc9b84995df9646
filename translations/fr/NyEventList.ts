<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyEventList</name>
    <message>
        <source>Older events dropped: %n</source>
        <translation>Évènements plus anciens retirés : %n</translation>
    </message>
</context>
</TS>
