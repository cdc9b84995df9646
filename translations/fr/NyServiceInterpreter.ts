<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The password of the account %1 cannot be read: %2. The account was not connected.</source>
        <translation>Le mot de passe du compte %1 ne peut pas être lu : %2. Le compte n&apos;a pas été connecté.</translation>
    </message>
    <message>
        <source>The account %1 was not connected: this installation cannot keep the messaging library from making web requests of its own.</source>
        <translation>Le compte %1 n&apos;a pas été connecté : cette installation ne peut pas empêcher la bibliothèque de messagerie de faire ses propres requêtes web.</translation>
    </message>
</context>
</TS>
