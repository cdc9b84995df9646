<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyConversationModel</name>
    <message>
        <source>I'm typing...</source>
        <translation>J'écris...</translation>
    </message>
</context>
<context>
    <name>NyTextEdit</name>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>NySmileyWidget</name>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
</TS>
