<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyExternalController</name>
    <message>
        <source> added.</source>
        <translation> a été ajouté.</translation>
    </message>
    <message>
        <source>Contact added</source>
        <translation>Contact ajouté</translation>
    </message>
    <message>
        <source>Join the chat room %1 with the account %2?</source>
        <translation>Rejoindre le salon %1 avec le compte %2 ?</translation>
    </message>
    <message>
        <source>Add %1 to the contacts of the account %2?</source>
        <translation>Ajouter %1 aux contacts du compte %2 ?</translation>
    </message>
    <message>
        <source>Link from outside</source>
        <translation>Lien venu de l'extérieur</translation>
    </message>
</context>
</TS>
