<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NySearchList</name>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
</context>
<context>
    <name>NyContactWidget</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>NyStartConv_widget</name>
    <message>
        <source>+ conversation</source>
        <translation>+ conversation</translation>
    </message>
    <message>
        <source>Start a conversation</source>
        <translation>Démarrer une conversation</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Who :</source>
        <translation>Qui :</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Identifiant :</translation>
    </message>
    <message>
        <source>Anyone</source>
        <translation>N'importe lequel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Veuillez saisir un identifiant.</translation>
    </message>
    <message>
        <source>Please enter a full address, such as name@server.</source>
        <translation>Veuillez saisir une adresse complète, comme nom@serveur.</translation>
    </message>
    <message>
        <source>No account is connected.</source>
        <translation>Aucun compte n'est connecté.</translation>
    </message>
</context>
</TS>
