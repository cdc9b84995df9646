<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyIdentity_menuList</name>
    <message>
        <source>Add identity</source>
        <translation>Ajouter une identité</translation>
    </message>
</context>
<context>
    <name>NyReportList</name>
    <message>
        <source>Report</source>
        <translation>Signaler</translation>
    </message>
    <message>
        <source>You found a bug ?</source>
        <translation>Vous avez trouvé un bogue ?</translation>
    </message>
    <message>
        <source>You want to join the team ?</source>
        <translation>Vous voulez rejoindre l'équipe ?</translation>
    </message>
    <message>
        <source>You have a suggestion ?</source>
        <translation>Vous avez une suggestion ?</translation>
    </message>
    <message>
        <source>Contact me</source>
        <translation>Contactez-moi</translation>
    </message>
</context>
<context>
    <name>NyAboutList</name>
    <message>
        <source>Coder(s)</source>
        <translation>Développeur(s)</translation>
    </message>
    <message>
        <source>Retired developpers</source>
        <translation>Anciens développeurs</translation>
    </message>
    <message>
        <source>Thanks</source>
        <translation>Remerciements</translation>
    </message>
    <message>
        <source>Code and pictures</source>
        <translation>Code et images</translation>
    </message>
    <message>
        <source>The widgets under every page</source>
        <translation>Les widgets de chaque page</translation>
    </message>
    <message>
        <source>The messaging library</source>
        <translation>La bibliothèque de messagerie</translation>
    </message>
    <message>
        <source>Sealed passwords</source>
        <translation>Les mots de passe scellés</translation>
    </message>
    <message>
        <source>The protocol</source>
        <translation>Le protocole</translation>
    </message>
    <message>
        <source>The server of our tests</source>
        <translation>Le serveur de nos tests</translation>
    </message>
    <message>
        <source>The other side of our tests</source>
        <translation>L'autre côté de nos tests</translation>
    </message>
    <message>
        <source>Every package we build on</source>
        <translation>Tous les paquets sur lesquels nous bâtissons</translation>
    </message>
</context>
<context>
    <name>NyPhoto_menuList</name>
    <message>
        <source>add</source>
        <translation>ajouter</translation>
    </message>
</context>
</TS>
