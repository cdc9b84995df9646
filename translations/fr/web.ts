<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyWebWidget</name>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
</context>
<context>
    <name>NyWebLoader</name>
    <message>
        <source>The web page cannot be shown: its plug-in is missing.</source>
        <translation>La page web ne peut pas être affichée : son module d'extension est absent.</translation>
    </message>
</context>
<context>
    <name>NyWebBar_widget</name>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Précédent</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Suivant &gt;</translation>
    </message>
</context>
</TS>
