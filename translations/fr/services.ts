<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The account %1 has no protocol manager and cannot connect.</source>
        <translation>Le compte %1 n'a pas de gestionnaire de protocole et ne peut pas se connecter.</translation>
    </message>
    <message>
        <source>This system has no %1 support: the account %2 cannot connect.</source>
        <translation>Ce système ne prend pas en charge %1 : le compte %2 ne peut pas se connecter.</translation>
    </message>
    <message>
        <source>The account %1 is already in use in another identity or profile: one account cannot be connected twice at once.</source>
        <translation>Le compte %1 est déjà utilisé dans une autre identité ou un autre profil : un compte ne peut pas être connecté deux fois en même temps.</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Connexion refusée</translation>
    </message>
    <message>
        <source>The certificate of the server %1 is not trusted: the account %2 was not connected.</source>
        <translation>Le certificat du serveur %1 n'est pas reconnu comme fiable : le compte %2 n'a pas été connecté.</translation>
    </message>
    <message>
        <source>Untrusted server</source>
        <translation>Serveur non fiable</translation>
    </message>
</context>
<context>
    <name>NyServiceController</name>
    <message>
        <source>Protocol</source>
        <translation>Protocole</translation>
    </message>
</context>
</TS>
