<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The password of the account %1 cannot be read: %2. The account was not connected.</source>
        <translation>Le mot de passe du compte %1 ne peut pas être lu : %2. Le compte n&apos;a pas été connecté.</translation>
    </message>
</context>
</TS>
