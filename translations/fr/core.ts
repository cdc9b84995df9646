<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyGlobalController</name>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>NyHtmlParser</name>
    <message>
        <source>* </source>
        <translation>* </translation>
    </message>
    <message>
        <source> *</source>
        <translation> *</translation>
    </message>
</context>
<context>
    <name>NyMessageDocument</name>
    <message>
        <source>[…] The rest of this message is not shown here: copy the message to get it whole.</source>
        <translation>[…] La suite de ce message n'est pas affichée ici : copiez le message pour l'avoir en entier.</translation>
    </message>
</context>
</TS>
