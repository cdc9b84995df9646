<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyClientController</name>
    <message>
        <source>A password could not be stored: %1. It is kept only until the program ends.</source>
        <translation>Un mot de passe n&apos;a pas pu être enregistré : %1. Il n&apos;est gardé que jusqu&apos;à la fermeture du programme.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Mot de passe non enregistré</translation>
    </message>
</context>
</TS>
