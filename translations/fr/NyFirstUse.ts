<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyCertificateQuestion</name>
    <message>
        <source>Untrusted server</source>
        <translation>Serveur non fiable</translation>
    </message>
    <message>
        <source>Trust</source>
        <translation>Faire confiance</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnue</translation>
    </message>
    <message>
        <source>The certificate of the server %1 is not trusted. SHA-256 fingerprint: %2. Valid from %3 to %4. Trust this certificate for %1?</source>
        <translation>Le certificat du serveur %1 n'est pas reconnu comme fiable. Empreinte SHA-256 : %2. Valide du %3 au %4. Faire confiance à ce certificat pour %1 ?</translation>
    </message>
    <message>
        <source>The server %1 asks you to trust its certificate: answer on the Home page.</source>
        <translation>Le serveur %1 demande votre confiance en son certificat : répondez sur la page Accueil.</translation>
    </message>
</context>
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>The account %1 could not connect: %2</source>
        <translation>Le compte %1 n'a pas pu se connecter : %2</translation>
    </message>
    <message>
        <source>The account %1 lost its connection: %2</source>
        <translation>Le compte %1 a perdu sa connexion : %2</translation>
    </message>
</context>
<context>
    <name>NyHomeList</name>
    <message>
        <source>Are you sure</source>
        <translation>Êtes-vous sûr</translation>
    </message>
</context>
</TS>
