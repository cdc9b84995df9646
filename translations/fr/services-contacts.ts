<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source> deleted.</source>
        <translation> supprimé.</translation>
    </message>
    <message>
        <source>User deleted</source>
        <translation>Contact supprimé</translation>
    </message>
    <message>
        <source>I'm Connected...</source>
        <translation>Je suis connecté...</translation>
    </message>
    <message>
        <source> wants to be your friend</source>
        <translation> veut être votre ami</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Nouveau contact</translation>
    </message>
</context>
</TS>
